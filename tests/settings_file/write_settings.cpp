// Writes UserCfg.txt in a folder the way the window does at close, so that a
// test can do it as another user: write_settings FOLDER CONTENT [SIZE_LIMIT].
// Prints the error and exits with 1 when the write fails.
#include "app/termination.h"
#include "settings_file/settings_file.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <sys/resource.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 3 || ::chdir(argv[1]) != 0)
        return 2;
    // As the program does: past a size limit write() fails with EFBIG.
    catchTerminationSignals();
    if (argc > 3) {
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = std::strtoul(argv[3], nullptr, 10);
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    try {
        settings_file::writeBytes(QStringLiteral("UserCfg.txt"), QByteArray(argv[2]));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
