// Pages shown through xdg-open, the freedesktop.org opener.
#include "help/desktop_opener.h"
#include "help/help.h"
#include "help/hooks.h"

#include <QCoreApplication>
#include <QProcess>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

const QString kOpener = QStringLiteral("xdg-open");

// The opener left running at quit is never freed, on purpose: freeing it would
// kill it. Said so to the leak checker, so that it reports only real leaks.
void leaveBehind(QProcess* opener)
{
    opener->setParent(nullptr);
#if defined(__SANITIZE_ADDRESS__)
    __lsan_ignore_object(opener);
#endif
}

// What xdg-open's exit status says went wrong.
QString reasonOfStatus(int code)
{
    switch (code) {
    case 2:
        return QStringLiteral("le fichier a été refusé");
    case 3:
        return QStringLiteral("aucun programme pour afficher les pages HTML n'a été trouvé");
    default:
        return QStringLiteral("le programme d'affichage a échoué");
    }
}

} // namespace

void help::openWithDesktop(const QString& directory, const QString& path, const QString& file)
{
    // Owned by the application: it must outlive this call, as nobody waits here.
    auto* opener = new QProcess(QCoreApplication::instance());
    opener->setProgram(kOpener);
    opener->setArguments({path}); // an argument, never a shell command line
    opener->setWorkingDirectory(directory);
    opener->setStandardInputFile(QProcess::nullDevice());
    opener->setProcessChannelMode(QProcess::ForwardedChannels);

    const auto finish = [opener, file](const QString& reason) {
        if (!reason.isEmpty())
            help::pageNotShown(file, reason);
        opener->deleteLater();
        if (const auto& finished = help::openerFinished())
            finished();
    };
    // A failure to start (no opener on PATH) is the only error not followed by
    // finished(); a crash comes back through finished() as a crash exit.
    QObject::connect(opener, &QProcess::errorOccurred, opener, [finish](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            finish(QStringLiteral("xdg-open est introuvable"));
    });
    QObject::connect(opener, &QProcess::finished, opener, [finish](int code, QProcess::ExitStatus status) {
        if (status != QProcess::NormalExit)
            finish(reasonOfStatus(-1));
        else
            finish(code == 0 ? QString() : reasonOfStatus(code));
    });
    // Some openers keep running as long as the viewer they started: quitting the
    // calculator lets them be, instead of killing them with their object.
    QObject::connect(
        QCoreApplication::instance(), &QCoreApplication::aboutToQuit, opener, [opener] { leaveBehind(opener); });

    opener->start();
}
