// Holds a lease on a file as a file-sharing server does for its clients:
// hold_lease FILE read|write lets-go|keeps. Prints "held" once the lease is
// taken; when the kernel signals that another program opens the file, either
// gives the lease back and prints "released", or keeps it until its standard
// input ends. Exits with 77 and the reason when no lease can be taken here.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    const bool write = std::strcmp(argv[2], "write") == 0;
    const bool letsGo = std::strcmp(argv[3], "lets-go") == 0;
    // The kernel's notice, SIGIO, is taken by sigwaitinfo, not delivered.
    sigset_t notice;
    sigemptyset(&notice);
    sigaddset(&notice, SIGIO);
    sigprocmask(SIG_BLOCK, &notice, nullptr);
    // A read lease only on a file open for reading only.
    const int file = ::open(argv[1], O_RDONLY | O_CLOEXEC);
    if (file < 0 || ::fcntl(file, F_SETLEASE, write ? F_WRLCK : F_RDLCK) != 0) {
        std::printf("no lease here: %s\n", std::strerror(errno));
        return 77;
    }
    std::printf("held\n");
    std::fflush(stdout);
    siginfo_t info;
    while (sigwaitinfo(&notice, &info) < 0 && errno == EINTR) { }
    if (letsGo) {
        ::fcntl(file, F_SETLEASE, F_UNLCK);
        std::printf("released\n");
        std::fflush(stdout);
        return 0;
    }
    char byte;
    while (::read(STDIN_FILENO, &byte, 1) > 0) { }
    return 0;
}
