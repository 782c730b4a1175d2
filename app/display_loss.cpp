// The warning is the only thing the toolkit does between noticing the broken
// connection and ending the process, so a message handler is where the
// settings can still be written.
#include "app/display_loss.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <cstdlib>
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

// On the GUI thread, where the window may be read: the inputs saved, then the
// end, with the status a termination signal gives. Once only: a second warning
// finds the first one saving.
void saveAndEnd()
{
    if (!saveOnLoss || saveTaken.exchange(true))
        return;
    const bool saved = saveOnLoss();
    std::fflush(nullptr);
    std::_Exit(saved ? 0 : 1);
}

void onMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    previousHandler(type, context, message);
    if (!saysDisplayLost(type, message))
        return;
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return;
    if (QThread::currentThread() == application->thread()) {
        saveAndEnd();
        return;
    }
    // The Wayland plugin may notice the loss on its event reading thread: the
    // GUI thread saves and ends the program, while this one, from which the
    // toolkit would end it at once, waits a few seconds, in case the GUI
    // thread is itself stuck waiting for the display.
    QMetaObject::invokeMethod(application, saveAndEnd, Qt::QueuedConnection);
    QThread::msleep(3000);
}

} // namespace

void saveWhenDisplayLost(QObject* context, std::function<bool()> save)
{
    saveOnLoss = std::move(save);
    // Dropped with the window, on the GUI thread like every use of it.
    QObject::connect(context, &QObject::destroyed, [] { saveOnLoss = nullptr; });
    previousHandler = qInstallMessageHandler(onMessage);
}
