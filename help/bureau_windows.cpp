// Opening the help page on Windows: the shell's "open" on the page, with the
// application the user associated with HTML pages.
#ifdef _WIN32

#include "help/aide.h"
#include "help/aide_hooks.h"
#include "help/bureau.h"
#include "help/refus_du_shell.h"

#include <QDir>

#include <string>

// windows.h first: the other Windows headers build on it.
#include <windows.h>

#include <shellapi.h>

namespace aide {

std::optional<QString> raisonDuRefus(std::intptr_t resultat)
{
    switch (resultat) {
    case 0: // out of memory or resources: the shell did not even look
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return std::nullopt;
    case SE_ERR_NOASSOC:
    case SE_ERR_ASSOCINCOMPLETE:
        return QStringLiteral("aucun programme pour afficher les pages HTML n'a été trouvé");
    case SE_ERR_ACCESSDENIED:
        return QStringLiteral("le fichier a été refusé");
    default:
        return QStringLiteral("le programme d'affichage a échoué");
    }
}

void ouvreAvecLeBureau(const QString& repertoire, const QString& chemin, const QString& fichier)
{
    // No owner window, no parameters, the page's folder as working directory.
    const std::wstring page = QDir::toNativeSeparators(chemin).toStdWString();
    const std::wstring dossier = QDir::toNativeSeparators(repertoire).toStdWString();
    const auto resultat = reinterpret_cast<std::intptr_t>(
        ShellExecuteW(nullptr, L"open", page.c_str(), nullptr, dossier.c_str(), SW_SHOWNORMAL));
    if (resultat <= 32) {
        if (const auto raison = raisonDuRefus(resultat))
            AffichageImpossible(fichier, *raison);
        else
            FichierAbsent(fichier);
    }
    if (const auto& fin = finOuvreur())
        fin();
}

} // namespace aide

#endif // _WIN32
