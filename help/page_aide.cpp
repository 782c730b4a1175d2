#include "help/page_aide.h"

EmplacementPage PageAide(const QString& exePath)
{
    const qsizetype slash = exePath.lastIndexOf(u'/');
    QString repertoire = slash < 0 ? QString() : exePath.left(slash);
    // "/pdc" lives in the root, which keeps its separator; "a//pdc" lives in "a".
    while (repertoire.endsWith(u'/'))
        repertoire.chop(1);
    if (slash >= 0 && repertoire.isEmpty())
        repertoire = QStringLiteral("/");

    QString fichier = exePath.mid(slash + 1);
    const qsizetype dot = fichier.lastIndexOf(u'.');
    if (dot > 0)
        fichier.truncate(dot);
    fichier += QStringLiteral(".html");
    return {repertoire, fichier};
}
