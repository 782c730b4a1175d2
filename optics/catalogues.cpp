// The calculator's catalogues, from the tables that also give the lists their
// entries.
#include "optics/catalogues.h"
#include "optics/calculator.h"

#include <cmath>

namespace optics {

Calculator::Calculator()
{
    // Table order is kept in all three vectors, since one index reads a format's width, height and
    // diagonal.
    for (const FormatEntry& format : kFormats) {
        catalogues.widths.push_back(format.width);
        catalogues.heights.push_back(format.height);
        // 36 x 24 gives the square root of 1872, about 43.27 mm; the typed entry gives 0 until
        // compute fills its slot.
        catalogues.diagonals.push_back(std::sqrt(format.width * format.width + format.height * format.height));
    }
    for (const FocalEntry& focal : kFocals)
        catalogues.focals.push_back(focal.mm);
    for (const ApertureEntry& aperture : kApertures)
        catalogues.apertures.push_back(aperture.fNumber);
    catalogues.otherFormatIndex = kOtherFormatIndex;
    catalogues.fullFrameIndex = kFullFrameIndex;
    catalogues.otherFocalIndex = kOtherFocalIndex;
}

} // namespace optics
