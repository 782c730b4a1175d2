// The desktop's service that shows a document with the application chosen for
// its type (bureau_posix.cpp, bureau_windows.cpp).
#pragma once

#include <QString>

namespace aide {

// Asks the desktop to show the page at the absolute path `chemin`, whose bare
// name is `fichier`, with `repertoire` as working directory. Returns at once;
// a failure, noticed now or later, ends in AffichageImpossible(fichier, why).
void ouvreAvecLeBureau(const QString& repertoire, const QString& chemin, const QString& fichier);

} // namespace aide
