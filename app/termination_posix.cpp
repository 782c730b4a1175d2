// Termination signals on POSIX: the handler writes a byte to a pipe, which
// the event loop reads.
#include "app/termination.h"

#include <QCoreApplication>
#include <QObject>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace {

// Written by the handler, read by the event loop: a handler may do next to
// nothing, writing to a pipe is one of the few things it may do.
int wakeUp[2] = {-1, -1};

void onSignal(int /*signal*/)
{
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(wakeUp[1], &byte, 1);
    errno = saved;
}

// From the event loop on, `work` runs once for each such signal, as long as
// `context` lives.
void onTerminationSignal(QObject* context, std::function<void()> work)
{
    if (wakeUp[0] < 0)
        return;
    auto* notifier = new QSocketNotifier(wakeUp[0], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [work = std::move(work)] {
        char bytes[16];
        while (::read(wakeUp[0], bytes, sizeof bytes) > 0) { }
        work();
    });
}

} // namespace

void catchTerminationSignals()
{
    if (::pipe2(wakeUp, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGHUP, SIGINT})
        ::sigaction(signal, &action, nullptr);
    ::signal(SIGXFSZ, SIG_IGN);
}

int runUntilEnded(QObject* context, std::function<bool()> save)
{
    std::optional<bool> saved;
    onTerminationSignal(context, [&saved, save = std::move(save)] {
        saved = save();
        // Every running loop ends: a box open at that moment returns, and
        // whatever its caller then asks for does not change the status.
        QCoreApplication::exit(*saved ? 0 : 1);
    });
    const int status = QCoreApplication::exec();
    return saved ? (*saved ? 0 : 1) : status;
}
