// The warning is the only thing the toolkit does between noticing the broken
// connection and ending the process, so a message handler is where the
// settings can still be written.
#include "app/display_loss.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QSemaphore>
#include <QString>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

namespace {

QtMessageHandler previousHandler = nullptr;
std::function<bool()> saveOnLoss;
std::atomic<bool> saveTaken{false};

// The plugins' own words, unchanged since Qt 5: "The X11 connection broke
// (error N). Did the X11 server die?", "The Wayland connection broke. Did the
// Wayland compositor die?", "The Wayland connection experienced a fatal
// error: ..." (a protocol error that makes the compositor cut us off).
bool saysDisplayLost(QtMsgType type, const QString& message)
{
    return type == QtWarningMsg
        && (message.startsWith(QLatin1String("The X11 connection broke"))
            || message.startsWith(QLatin1String("The Wayland connection")));
}

bool saveOnce()
{
    return saveOnLoss && !saveTaken.exchange(true) && saveOnLoss();
}

// The window is only read from the GUI thread. The Wayland plugin may notice
// the loss on its event reading thread: the GUI thread then saves, while the
// warning waits for it a few seconds at most, in case the GUI thread is
// itself stuck waiting for the display.
bool saveOnGuiThread()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return false;
    if (QThread::currentThread() == application->thread())
        return saveOnce();
    auto saved = std::make_shared<std::atomic<bool>>(false);
    auto done = std::make_shared<QSemaphore>();
    QMetaObject::invokeMethod(
        application,
        [saved, done] {
            *saved = saveOnce();
            done->release();
        },
        Qt::QueuedConnection);
    return done->tryAcquire(1, 3000) && *saved;
}

void onMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    previousHandler(type, context, message);
    if (!saysDisplayLost(type, message) || !saveOnLoss)
        return;
    // The toolkit would end the program next, with a status of its own.
    const bool saved = saveOnGuiThread();
    std::fflush(nullptr);
    std::_Exit(saved ? 0 : 1);
}

} // namespace

void saveWhenDisplayLost(QObject* context, std::function<void()> save)
{
    saveOnLoss = std::move(save);
    // Dropped with the window, on the GUI thread like every use of it.
    QObject::connect(context, &QObject::destroyed, [] { saveOnLoss = nullptr; });
    previousHandler = qInstallMessageHandler(onMessage);
}
