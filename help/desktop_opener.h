// The desktop's service that shows a document with the application chosen for
// its type (desktop_opener_posix.cpp, desktop_opener_windows.cpp).
//
// Both platforms: the call returns at once, and a page that could not be shown
// ends in one warning box, then in openerFinished(). They differ in when the
// failure is known: Windows' shell answers before the call returns; xdg-open
// answers later, through its exit status, while the window goes on.
#pragma once

#include <QString>

namespace help {

// Asks the desktop to show the page at the absolute path `path`, whose bare
// name is `file`, with `directory` as working directory. A failure ends in
// pageNotShown(file, why), or in FichierAbsent(file) when the desktop says the
// page is missing.
void openWithDesktop(const QString& directory, const QString& path, const QString& file);

} // namespace help
