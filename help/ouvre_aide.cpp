#include "help/aide.h"
#include "help/page_aide.h"

#include <QCoreApplication>

void OuvreAide()
{
    // The real executable, links resolved: bin/profchamp is a link to the
    // private folder where the page lies.
    const EmplacementPage page = PageAide(QCoreApplication::applicationFilePath());
    OuvreDocument(page.repertoire, page.fichier);
}
