// Pages shown through xdg-open, the freedesktop.org opener.
#ifndef _WIN32

#include "help/aide.h"
#include "help/aide_hooks.h"
#include "help/bureau.h"

#include <QCoreApplication>
#include <QProcess>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

const QString kOuvreur = QStringLiteral("xdg-open");

// The opener left running at quit is never freed, on purpose: freeing it would
// kill it. Said so to the leak checker, so that it reports only real leaks.
void leaveBehind(QProcess* ouvreur)
{
    ouvreur->setParent(nullptr);
#if defined(__SANITIZE_ADDRESS__)
    __lsan_ignore_object(ouvreur);
#endif
}

// What xdg-open's exit status says went wrong.
QString raisonDuCode(int code)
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

void aide::ouvreAvecLeBureau(const QString& repertoire, const QString& chemin, const QString& fichier)
{
    // Owned by the application: it must outlive this call, as nobody waits here.
    auto* ouvreur = new QProcess(QCoreApplication::instance());
    ouvreur->setProgram(kOuvreur);
    ouvreur->setArguments({chemin}); // an argument, never a shell command line
    ouvreur->setWorkingDirectory(repertoire);
    ouvreur->setStandardInputFile(QProcess::nullDevice());
    ouvreur->setProcessChannelMode(QProcess::ForwardedChannels);

    const auto termine = [ouvreur, fichier](const QString& raison) {
        if (!raison.isEmpty())
            AffichageImpossible(fichier, raison);
        ouvreur->deleteLater();
        if (const auto& fin = aide::finOuvreur())
            fin();
    };
    // A failure to start (no opener on PATH) is the only error not followed by
    // finished(); a crash comes back through finished() as a crash exit.
    QObject::connect(ouvreur, &QProcess::errorOccurred, ouvreur, [termine](QProcess::ProcessError erreur) {
        if (erreur == QProcess::FailedToStart)
            termine(QStringLiteral("xdg-open est introuvable"));
    });
    QObject::connect(ouvreur, &QProcess::finished, ouvreur, [termine](int code, QProcess::ExitStatus etat) {
        if (etat != QProcess::NormalExit)
            termine(raisonDuCode(-1));
        else
            termine(code == 0 ? QString() : raisonDuCode(code));
    });
    // Some openers keep running as long as the viewer they started: quitting the
    // calculator lets them be, instead of killing them with their object.
    QObject::connect(
        QCoreApplication::instance(), &QCoreApplication::aboutToQuit, ouvreur, [ouvreur] { leaveBehind(ouvreur); });

    ouvreur->start();
}

#endif
