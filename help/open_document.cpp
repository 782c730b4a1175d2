#include "help/desktop_opener.h"
#include "help/help.h"

#include <QDir>
#include <QFileInfo>

void OuvreDocument(const QString& directory, const QString& file)
{
    // Absolute, so that no file name can pass for an option of the opener.
    const QString path = QDir(directory).absoluteFilePath(file);
    if (!QFileInfo(path).isFile()) {
        FichierAbsent(file);
        return;
    }
    help::openWithDesktop(directory, path, file);
}
