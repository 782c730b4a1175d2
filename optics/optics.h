// The depth-of-field computation, from what the inputs hold to the ten result
// texts. Zone A covers what the lens and the format give (equivalent focal
// length, circle of confusion, shutter time, hyperfocal distance); zone B,
// inside it, what the subject distance gives. A step that fails stops the
// computation: in zone A the texts worked out before it stay, in zone B those of
// zone A stay and zone B has none at all.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>

namespace optics {

// The numbers behind the entries of the three lists, one per entry. The other
// format's own slot is not read: its sides and diagonal are in the State.
struct Catalogues {
    std::span<const long double> widths; // formats, mm
    std::span<const long double> heights;
    std::span<const long double> diagonals;
    std::span<const long double> focals;    // mm
    std::span<const long double> apertures; // f-numbers
    int otherFormatIndex = 0;               // typed in as typedWidth and typedHeight
    int fullFrameIndex = 0;                 // the reference of the equivalent focal length and the computed circle
    int otherFocalIndex = 0;                // typed in as typedFocal
};

// The chosen entries (-1: none) and the texts of the input boxes.
struct Inputs {
    int format = -1;
    int focal = -1;
    int aperture = -1;
    // 0: from the format, 1: imposed (imposedCircle), 2: photosite (photositeSize x photositeFactor).
    int circleMode = -1;
    std::string typedFocal, typedWidth, typedHeight, imposedCircle, photositeSize, photositeFactor, distance;
};

// What carries over from one computation to the next. Each quantity changes as
// soon as its step succeeds, so a failure leaves the earlier values of those
// it did not reach.
struct State {
    long double focalMm = 0;
    long double circleMm = 0; // stays in use when no circle mode is chosen
    long double hyperfocalM = 0;
    long double distanceM = 0;
    long double farM = 0; // only for a subject before the hyperfocal distance
    long double nearM = 0;
    // The other format as last typed.
    long double otherWidth = 0;
    long double otherHeight = 0;
    long double otherDiagonal = 0;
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

struct Outcome {
    std::array<std::optional<std::string>, ResultCount> texts; // none: emptied by the failure
    Zone failed = Zone::None;
    // The input that could not be read or used (unreadable, zero or negative,
    // no entry chosen, subject within the focal length).
    Field faulty = Field::None;
};

Outcome compute(const Inputs& inputs, const Catalogues& catalogues, State& state);

} // namespace optics
