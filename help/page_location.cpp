#include "help/page_location.h"

PageLocation helpPageOf(const QString& exePath)
{
    const qsizetype slash = exePath.lastIndexOf(u'/');
    QString directory = slash < 0 ? QString() : exePath.left(slash);
    // "/pdc" lives in the root, which keeps its separator, and so does a drive's
    // root on Windows ("C:/pdc.exe" lives in "C:/"); "a//pdc" lives in "a".
    while (directory.endsWith(u'/'))
        directory.chop(1);
    const bool driveOnly = directory.size() == 2 && directory[1] == u':' && directory[0].isLetter();
    if (slash >= 0 && (directory.isEmpty() || driveOnly))
        directory += u'/';

    QString file = exePath.mid(slash + 1);
    const qsizetype dot = file.lastIndexOf(u'.');
    if (dot > 0)
        file.truncate(dot);
    file += QStringLiteral(".html");
    return {directory, file};
}
