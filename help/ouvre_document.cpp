#include "help/aide.h"
#include "help/bureau.h"

#include <QDir>
#include <QFileInfo>

void OuvreDocument(const QString& directory, const QString& file)
{
    // Absolute, so that no file name can pass for an option of the opener.
    const QString chemin = QDir(directory).absoluteFilePath(file);
    if (!QFileInfo(chemin).isFile()) {
        FichierAbsent(file);
        return;
    }
    aide::ouvreAvecLeBureau(directory, chemin, file);
}
