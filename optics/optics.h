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
    std::span<const long double> largeurs; // formats, mm
    std::span<const long double> hauteurs;
    std::span<const long double> diagonales;
    std::span<const long double> focales;    // mm
    std::span<const long double> ouvertures; // f-numbers
    int indexAutreFormat = 0;                // typed in frmH and frmV
    int index24x36 = 0;                      // the reference of the equivalent focal length and the computed circle
    int indexAutreFocale = 0;                // typed in focDiff
};

// The chosen entries (-1: none) and the texts of the input boxes.
struct Inputs {
    int format = -1;
    int focale = -1;
    int ouverture = -1;
    int modeCercle = -1; // 0: from the format, 1: imposed (cConf), 2: photosite (taillePhS x coeffPhS)
    std::string focDiff, frmH, frmV, cConf, taillePhS, coeffPhS, distance;
};

// What carries over from one computation to the next. Each quantity changes as
// soon as its step succeeds, so a failure leaves the earlier values of those
// it did not reach.
struct State {
    long double focaleMm = 0;
    long double cercleMm = 0; // stays in use when no circle mode is chosen
    long double hyperM = 0;
    long double distanceM = 0;
    long double loinM = 0; // only for a subject before the hyperfocal distance
    long double procheM = 0;
    // The other format as last typed.
    long double largeurAutre = 0;
    long double hauteurAutre = 0;
    long double diagonaleAutre = 0;
};

// The result boxes, in the window's order.
enum Result : std::size_t {
    HyperFoc,
    Gr,
    ChObjH,
    ChObjV,
    DistMin,
    DistMax,
    Profchamp,
    CercleConf,
    FocEquival,
    VitesseMin,
    ResultCount
};

enum class Zone { None, A, B };

struct Outcome {
    std::array<std::optional<std::string>, ResultCount> texts; // none: emptied by the failure
    Zone failed = Zone::None;
};

Outcome compute(const Inputs& inputs, const Catalogues& catalogues, State& state);

} // namespace optics
