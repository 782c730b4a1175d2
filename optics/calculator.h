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

// What one computation reads of the one before: the circle of confusion,
// which stays in use while no circle mode is chosen.
struct Carried {
    long double circleMm = 0;
};

class Calculator {
public:
    // The catalogues from the tables of catalogues.h, one number per entry,
    // the diagonals from the sides; the typed entries' slots hold 0.
    Calculator();

    Catalogues catalogues;
    Carried carried;

    // Works out the results of the inputs from the catalogues and from the
    // circle an earlier computation left, and leaves the circle it used.
    Outcome compute(const Inputs& inputs);
};

} // namespace optics
