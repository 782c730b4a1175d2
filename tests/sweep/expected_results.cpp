// The optics of a depth-of-field calculator, with the window's failure rules:
// an input that is not a positive number, or a step whose result is not a
// finite number or an integer beyond 64 bits, fails its zone. Number texts are
// read with the program's own reading, and the catalogues' numbers taken from
// the program's tables, which have their own tests.
#include "expected_results.h"

#include "numbers/numbers.h"
#include "optics/catalogues.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace {

struct Failed { };

long double finite(long double value)
{
    if (!std::isfinite(value))
        throw Failed{};
    return value;
}

long double positive(const QString& text)
{
    long double value = 0;
    try {
        value = numbers::readReal(text.toStdString());
    } catch (const numbers::ConversionError&) {
        throw Failed{};
    }
    if (!(value > 0))
        throw Failed{};
    return value;
}

// Nearest integer, ties to even, within 64 bits.
std::int64_t rounded(long double value)
{
    const long double nearest = std::nearbyint(value);
    if (!(nearest >= -9223372036854775808.0L && nearest < 9223372036854775808.0L))
        throw Failed{};
    return static_cast<std::int64_t>(nearest);
}

ExpectedBox exact(const QString& text)
{
    return {ExpectedBox::Form::Exact, text, 0, 0, {}};
}

ExpectedBox cut(long double value, int digits, const QString& suffix)
{
    return {ExpectedBox::Form::Cut, {}, value, digits, suffix};
}

ExpectedBox fixed(long double value, int decimals, const QString& suffix)
{
    return {ExpectedBox::Form::Fixed, {}, value, decimals, suffix};
}

QString integer(std::int64_t value)
{
    return QString::number(static_cast<qlonglong>(value));
}

} // namespace

QString SweepInputs::describe() const
{
    return QStringLiteral("format %1, focale %2, ouverture %3, mode %4, FrmH \"%5\", FrmV \"%6\", FocDiff \"%7\", "
                          "CConf \"%8\", TaillePhS \"%9\", CoeffPhS \"%10\", Distance \"%11\"")
        .arg(format)
        .arg(focal)
        .arg(aperture)
        .arg(mode)
        .arg(frmH, frmV, focDiff, cconf, taillePhS, coeffPhS, distance);
}

Expected expectedResults(const SweepInputs& in)
{
    Expected e;
    auto& box = e.boxes;
    const optics::FormatEntry& fullFrame = optics::kFormats[optics::kFullFrameIndex];
    const long double diag24x36 = std::sqrt(fullFrame.width * fullFrame.width + fullFrame.height * fullFrame.height);
    try {
        const long double f =
            in.focal == optics::kOtherFocalIndex ? positive(in.focDiff) : optics::kFocals[in.focal].mm;
        long double width = 0;
        long double height = 0;
        if (in.format == optics::kOtherFormatIndex) {
            width = positive(in.frmH);
            height = positive(in.frmV);
        } else {
            width = optics::kFormats[in.format].width;
            height = optics::kFormats[in.format].height;
        }
        const long double diag = finite(std::sqrt(finite(finite(width * width) + finite(height * height))));

        // 24 x 36 equivalent focal length.
        box[FocEquival] = exact(integer(rounded(finite(finite(f * diag24x36) / diag))) + " mm");

        long double circle = 0;
        if (in.mode == 0)
            circle = finite(finite(diag * 0.03L) / diag24x36);
        else if (in.mode == 1)
            circle = positive(in.cconf);
        else
            circle = finite(positive(in.taillePhS) * positive(in.coeffPhS));

        // Slowest hand-held time: 1.1 x f x 0.00003 x 1000 / c, in that order.
        const long double time = finite(finite(finite(finite(1.1L * f) * 0.00003L) * 1000.0L) / circle);
        // Slower than half a second it is shown in whole seconds.
        const std::int64_t denominator = rounded(time);
        box[VitesseMin] = denominator != 0 ? exact("1/" + integer(denominator) + " s")
                                           : exact(integer(rounded(finite(1.0L / time))) + " s");
        box[CercleConf] = fixed(circle, 4, " mm");

        const long double hyper =
            finite(finite(f * f) / finite(finite(optics::kApertures[in.aperture].fNumber * 1000.0L) * circle));
        box[HyperFoc] = cut(hyper, 3, " m");
        e.hyperM = hyper;
        const long double focalM = finite(f / 1000.0L);
        e.focalM = focalM;

        try {
            long double distance = 0;
            try {
                distance = numbers::readReal(in.distance.toStdString());
            } catch (const numbers::ConversionError&) {
                throw Failed{};
            }
            // The subject lies beyond the focal length, or nothing is sharp.
            if (!(distance > focalM))
                throw Failed{};
            const long double near = finite(finite(distance * hyper) / finite(finite(hyper + distance) - focalM));
            ExpectedBox far = exact(QStringLiteral("Infini"));
            ExpectedBox depth = exact(QStringLiteral("Infinie"));
            if (distance < hyper) {
                const long double farM = finite(finite(distance * hyper) / finite(hyper - finite(distance - focalM)));
                far = cut(farM, 3, " m");
                const long double depthM = finite(farM - near);
                depth = depthM >= 0.001L ? fixed(depthM, 3, " m") : exact(QStringLiteral("< 1 mm"));
            }
            const long double magnification = finite(focalM / finite(distance - focalM));
            const long double fieldH = finite(finite(width / magnification) / 1000.0L);
            const long double fieldV = finite(finite(height / magnification) / 1000.0L);
            box[DistMin] = cut(near, 3, " m");
            box[DistMax] = far;
            box[Profchamp] = depth;
            box[Gr] = cut(magnification, 3, {});
            box[ChObjH] = cut(fieldH, 2, " m");
            box[ChObjV] = cut(fieldV, 2, " m");
        } catch (const Failed&) {
            e.zoneBFailed = true;
        }
    } catch (const Failed&) {
        // Every box not written before the failing step is emptied.
        e.zoneAFailed = true;
    }
    return e;
}
