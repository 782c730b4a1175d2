// The depth-of-field calculator without its window: the numbers behind the
// entries of the three lists, and what one computation leaves to the next.
#pragma once

#include "optics/optics.h"

#include <vector>

namespace optics {

// One number per entry of its list, read by the entry's index. The typed
// entries hold no number of their own: the focal one stays 0, the other
// format's slot holds the sides and diagonal last typed, as the computation
// writes them and reads them back.
struct Catalogues {
    std::vector<long double> widths; // formats, mm
    std::vector<long double> heights;
    std::vector<long double> diagonals;
    std::vector<long double> focals;    // mm
    std::vector<long double> apertures; // f-numbers
    int otherFormatIndex = 0;           // typed in as typedWidth and typedHeight
    int fullFrameIndex = 0;             // the reference of the equivalent focal length and the computed circle
    int otherFocalIndex = 0;            // typed in as typedFocal
};

// What carries over from one computation to the next. Each quantity changes as
// soon as its step succeeds, so a failure leaves the earlier values of those
// it did not reach.
struct Carried {
    long double focalMm = 0;
    long double circleMm = 0; // stays in use when no circle mode is chosen
    long double hyperfocalM = 0;
    long double distanceM = 0;
    long double farM = 0; // only for a subject before the hyperfocal distance
    long double nearM = 0;
};

class Calculator {
public:
    Catalogues catalogues;
    Carried carried;

    // The catalogues come in two steps, around the restoring of the inputs.
    // First the format catalogue gets one slot per entry of the format list,
    // all 0, the last for the other format.
    void sizeFormatCatalogue(int formatEntries);
    // Then every number from the tables of catalogues.h, and the diagonals
    // from the sides: the other format's slot keeps 0.
    void buildCatalogues();

    // Works out the results of the inputs from the catalogues and from what
    // earlier computations left, and leaves what this one worked out.
    Outcome compute(const Inputs& inputs);
};

} // namespace optics
