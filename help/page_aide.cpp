#include "help/page_aide.h"

EmplacementPage PageAide(const QString& exePath)
{
    const qsizetype slash = exePath.lastIndexOf(u'/');
    QString repertoire = slash < 0 ? QString() : exePath.left(slash);
    // "/pdc" lives in the root, which keeps its separator, and so does a drive's
    // root on Windows ("C:/pdc.exe" lives in "C:/"); "a//pdc" lives in "a".
    while (repertoire.endsWith(u'/'))
        repertoire.chop(1);
    const bool driveOnly = repertoire.size() == 2 && repertoire[1] == u':' && repertoire[0].isLetter();
    if (slash >= 0 && (repertoire.isEmpty() || driveOnly))
        repertoire += u'/';

    QString fichier = exePath.mid(slash + 1);
    const qsizetype dot = fichier.lastIndexOf(u'.');
    if (dot > 0)
        fichier.truncate(dot);
    fichier += QStringLiteral(".html");
    return {repertoire, fichier};
}
