#include "help/help.h"
#include "help/page_location.h"

#include <QCoreApplication>

void OuvreAide()
{
    // The real executable, links resolved: bin/profchamp is a link to the
    // private folder where the page lies.
    const PageLocation page = helpPageOf(QCoreApplication::applicationFilePath());
    OuvreDocument(page.directory, page.file);
}
