// The calculator's catalogues, from the tables that also give the lists their
// entries.
#include "optics/catalogues.h"
#include "optics/calculator.h"

#include <cmath>
#include <cstddef>
#include <iterator>

namespace optics {

void Calculator::sizeFormatCatalogue(int formatEntries)
{
    catalogues.otherFormatIndex = formatEntries - 1;
    const auto size = static_cast<std::size_t>(formatEntries);
    catalogues.widths.assign(size, 0.0L);
    catalogues.heights.assign(size, 0.0L);
    catalogues.diagonals.assign(size, 0.0L);
}

void Calculator::buildCatalogues()
{
    for (std::size_t i = 0; i < std::size(kFormats); ++i) {
        catalogues.widths[i] = kFormats[i].width;
        catalogues.heights[i] = kFormats[i].height;
    }
    catalogues.fullFrameIndex = kFullFrameIndex;
    for (std::size_t i = 0; i < catalogues.diagonals.size(); ++i) {
        const long double width = catalogues.widths[i];
        const long double height = catalogues.heights[i];
        catalogues.diagonals[i] = std::sqrt(width * width + height * height);
    }

    catalogues.focals.clear();
    for (const FocalEntry& focal : kFocals)
        catalogues.focals.push_back(focal.mm);
    catalogues.otherFocalIndex = kOtherFocalIndex;

    catalogues.apertures.clear();
    for (const ApertureEntry& aperture : kApertures)
        catalogues.apertures.push_back(aperture.fNumber);
}

} // namespace optics
