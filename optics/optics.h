// What the depth-of-field computation takes and gives (calculator.h): from what
// the inputs hold to the ten result texts. Zone A covers what the lens and the
// format give (equivalent focal length, circle of confusion, shutter time,
// hyperfocal distance); zone B, inside it, what the subject distance gives. A
// step that fails stops the computation: in zone A the texts worked out before
// it stay, in zone B those of zone A stay and zone B has none at all.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>

namespace optics {

// The chosen entries (-1: none) and the texts of the input boxes, set one
// member at a time by its name: no list in order, where two of the seven
// texts swapped would still compile.
struct Inputs {
    Inputs() = default; // not an aggregate: no positional initialisation

    int format = -1;
    int focal = -1;
    int aperture = -1;
    // 0: from the format, 1: imposed (imposedCircle), 2: photosite (photositeSize x photositeFactor).
    int circleMode = -1;
    std::string typedFocal, typedWidth, typedHeight, imposedCircle, photositeSize, photositeFactor, distance;
};

// The result boxes, in the window's order.
enum Result : std::size_t {
    Hyperfocal,
    Magnification,
    FieldWidth,
    FieldHeight,
    NearLimit,
    FarLimit,
    DepthOfField,
    Circle,
    EquivalentFocal,
    SlowestShutter,
    ResultCount
};

enum class Zone { None, A, B };

// The inputs a computation reads, as far as a failure can be laid at one.
enum class Field {
    None, // no single input: a step's arithmetic failed (overflow, division by zero)
    Format,
    Focal,
    Aperture,
    TypedFocal,
    TypedWidth,
    TypedHeight,
    ImposedCircle,
    PhotositeSize,
    PhotositeFactor,
    Distance,
};

// The quantities a computation worked out, each as soon as its step
// succeeded: none for a step that failed or was not reached.
struct Quantities {
    std::optional<long double> focalMm;
    std::optional<long double> hyperfocalM;
    std::optional<long double> distanceM;
    std::optional<long double> farM; // only for a subject before the hyperfocal distance
    std::optional<long double> nearM;
};

struct Outcome {
    std::array<std::optional<std::string>, ResultCount> texts; // none: emptied by the failure
    Quantities quantities;
    Zone failed = Zone::None;
    // The input that could not be read or used (unreadable, zero or negative,
    // no entry chosen, subject within the focal length).
    Field faulty = Field::None;
};

} // namespace optics
