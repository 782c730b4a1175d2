// The help page: an HTML page beside the executable, bearing its name, opened
// with the desktop's application for HTML documents.
#pragma once

#include <QString>

// Opens the page of the running executable, or says it was not found.
void OuvreAide();

// Asks the desktop to open `file` (a name relative to `directory`); a refused
// or failed request ends in FichierAbsent(file).
void OuvreDocument(const QString& directory, const QString& file);

// The warning box naming the file that could not be opened.
void FichierAbsent(const QString& file);

namespace help {

// The warning box for a page that exists but that the desktop could not show;
// `reason` says why, in a few French words.
void pageNotShown(const QString& file, const QString& reason);

} // namespace help
