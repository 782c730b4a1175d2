// The calculator builds its catalogues in the two steps of the creation
// sequence; the format catalogue takes its size from the format list.
#include "window/base.h"

void TBase::sizeFormatCatalogue()
{
    calculator.sizeFormatCatalogue(Format->count());
}

void TBase::buildCatalogues()
{
    calculator.buildCatalogues();
}
