// Opening the help page on Windows: the shell's "open" on the page, with the
// application the user associated with HTML pages.
#include "help/desktop_opener.h"
#include "help/help.h"
#include "help/hooks.h"
#include "help/shell_refusal.h"

#include <QDir>

#include <string>

// windows.h first: the other Windows headers build on it.
#include <windows.h>

#include <shellapi.h>

namespace help {

std::optional<QString> refusalReason(std::intptr_t result)
{
    switch (result) {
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

void openWithDesktop(const QString& directory, const QString& path, const QString& file)
{
    // No owner window, no parameters, the page's folder as working directory.
    const std::wstring page = QDir::toNativeSeparators(path).toStdWString();
    const std::wstring folder = QDir::toNativeSeparators(directory).toStdWString();
    const auto result = reinterpret_cast<std::intptr_t>(
        ShellExecuteW(nullptr, L"open", page.c_str(), nullptr, folder.c_str(), SW_SHOWNORMAL));
    if (result <= 32) {
        if (const auto reason = refusalReason(result))
            pageNotShown(file, *reason);
        else
            FichierAbsent(file);
    }
    if (const auto& finished = openerFinished())
        finished();
}

} // namespace help
