#include "help/aide.h"
#include "help/aide_hooks.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// The opener left running at quit is never freed, on purpose: freeing it would
// kill it. Said so to the leak checker, so that it reports only real leaks.
void leaveBehind(QProcess* ouvreur)
{
    ouvreur->setParent(nullptr);
#if defined(__SANITIZE_ADDRESS__)
    __lsan_ignore_object(ouvreur);
#endif
}

// The desktop's service that opens a document with its associated application.
const QString kOuvreur = QStringLiteral("xdg-open");

} // namespace

void OuvreDocument(const QString& directory, const QString& file)
{
    // Absolute, so that no file name can pass for an option of the opener.
    const QString chemin = QDir(directory).absoluteFilePath(file);
    if (!QFileInfo(chemin).isFile()) {
        FichierAbsent(file);
        return;
    }

    // Owned by the application: it must outlive this call, as nobody waits here.
    auto* ouvreur = new QProcess(QCoreApplication::instance());
    ouvreur->setProgram(kOuvreur);
    ouvreur->setArguments({chemin}); // an argument, never a shell command line
    ouvreur->setWorkingDirectory(directory);
    ouvreur->setStandardInputFile(QProcess::nullDevice());
    ouvreur->setProcessChannelMode(QProcess::ForwardedChannels);

    const auto termine = [ouvreur, file](bool echec) {
        if (echec)
            FichierAbsent(file);
        ouvreur->deleteLater();
        if (const auto& fin = aide::finOuvreur())
            fin();
    };
    // A failure to start (no opener on PATH) is the only error not followed by
    // finished(); a crash comes back through finished() as a crash exit.
    QObject::connect(ouvreur, &QProcess::errorOccurred, ouvreur, [termine](QProcess::ProcessError erreur) {
        if (erreur == QProcess::FailedToStart)
            termine(true);
    });
    QObject::connect(ouvreur, &QProcess::finished, ouvreur,
        [termine](int code, QProcess::ExitStatus etat) { termine(etat != QProcess::NormalExit || code != 0); });
    // Some openers keep running as long as the viewer they started: quitting the
    // calculator lets them be, instead of killing them with their object.
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, ouvreur,
        [ouvreur] { leaveBehind(ouvreur); });

    ouvreur->start();
}
