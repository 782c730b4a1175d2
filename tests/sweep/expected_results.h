// What the ten result boxes should show for a set of inputs, worked out here
// from the optics, apart from the window's code: which boxes hold a value,
// which value, and in which form it is shown.
#pragma once

#include <QString>

#include <array>

struct SweepInputs {
    int format = 0;
    int focal = 0;
    int aperture = 0;
    int mode = 0;
    QString frmH, frmV, focDiff, cconf, taillePhS, coeffPhS, distance;

    QString describe() const;
};

struct ExpectedBox {
    enum class Form {
        Empty, // failed zone: no text, failure background
        Exact, // this very text
        Cut,   // `digits` significant digits of `value`, cut, then `suffix`
        Fixed, // `value` with `digits` decimals, rounded, then `suffix`
    };
    Form form = Form::Empty;
    QString text; // Exact
    long double value = 0;
    int digits = 0;
    QString suffix;
};

// In the order of TBase::resultBoxes().
enum Box { HyperFoc, Gr, ChObjH, ChObjV, DistMin, DistMax, Profchamp, CercleConf, FocEquival, VitesseMin, BoxCount };

struct Expected {
    std::array<ExpectedBox, BoxCount> boxes;
    bool zoneAFailed = false;
    bool zoneBFailed = false;
    // Worked out only when zone A went through; otherwise nominal values.
    long double focalM = 0.05L;
    long double hyperM = 10.0L;
};

Expected expectedResults(const SweepInputs& inputs);
