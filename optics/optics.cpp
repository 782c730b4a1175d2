// The steps in the order their results depend on one another; each quantity
// goes into the state as soon as it is known.
#include "optics/optics.h"
#include "optics/checked_real.h"

#include "numbers/numbers.h"

#include <cstdint>

namespace optics {

namespace {

// A step that fails on what one input holds, rather than on its arithmetic.
struct FieldFailure : ZoneFailure {
    FieldFailure(Field field, const char* what)
        : ZoneFailure(what)
        , field(field)
    {
    }
    Field field;
};

long double readField(Field field, const std::string& text)
{
    try {
        return numbers::readReal(text);
    } catch (const numbers::ConversionError&) {
        throw FieldFailure(field, "nombre illisible");
    }
}

// Lengths, circles and coefficients that read as zero or negative cannot be
// used: they would only lead to meaningless results further on.
CheckedReal readPositive(Field field, const std::string& text)
{
    const long double value = readField(field, text);
    if (!(value > 0))
        throw FieldFailure(field, "valeur nulle ou négative");
    return value;
}

// A list with no selected entry (typed text) has no value to give.
CheckedReal entryValue(Field field, std::span<const long double> catalogue, int index)
{
    if (index < 0 || index >= static_cast<int>(catalogue.size()))
        throw FieldFailure(field, "aucune entrée choisie");
    return catalogue[static_cast<std::size_t>(index)];
}

// What the subject distance gives goes, even what was already worked out.
void failZoneB(Outcome& out)
{
    for (const Result result : {Magnification, FieldWidth, FieldHeight, NearLimit, FarLimit, DepthOfField})
        out.texts[result].reset();
    out.failed = Zone::B;
}

} // namespace

Outcome compute(const Inputs& in, const Catalogues& catalogues, State& state)
{
    Outcome out;
    auto& texts = out.texts;
    // A side or the diagonal of a format: the other format's as last typed.
    const auto ofFormat = [&catalogues](std::span<const long double> catalogue, long double other, int index) {
        return index == catalogues.otherFormatIndex ? CheckedReal(other) : entryValue(Field::Format, catalogue, index);
    };

    try {
        if (in.focal == catalogues.otherFocalIndex)
            state.focalMm = readPositive(Field::TypedFocal, in.typedFocal).value();
        else
            state.focalMm = entryValue(Field::Focal, catalogues.focals, in.focal).value();

        if (in.format == catalogues.otherFormatIndex) {
            state.otherWidth = readPositive(Field::TypedWidth, in.typedWidth).value();
            state.otherHeight = readPositive(Field::TypedHeight, in.typedHeight).value();
            const CheckedReal width = state.otherWidth;
            const CheckedReal height = state.otherHeight;
            state.otherDiagonal = sqrt(width * width + height * height).value();
        }

        const CheckedReal diagonal = ofFormat(catalogues.diagonals, state.otherDiagonal, in.format);
        const CheckedReal fullFrameDiagonal =
            ofFormat(catalogues.diagonals, state.otherDiagonal, catalogues.fullFrameIndex);
        const std::int64_t equivalent = roundToInt64(CheckedReal(state.focalMm) * fullFrameDiagonal / diagonal);
        texts[EquivalentFocal] = numbers::integerText(equivalent) + " mm";

        switch (in.circleMode) {
        case 0:
            state.circleMm = (diagonal * 0.03L / fullFrameDiagonal).value();
            break;
        case 1:
            state.circleMm = readPositive(Field::ImposedCircle, in.imposedCircle).value();
            break;
        case 2: {
            const CheckedReal size = readPositive(Field::PhotositeSize, in.photositeSize);
            state.circleMm = (size * readPositive(Field::PhotositeFactor, in.photositeFactor)).value();
            break;
        }
        default:
            // No mode chosen: the circle of the previous computation stays in use.
            break;
        }

        const CheckedReal frequency = CheckedReal(1.1L) * state.focalMm * 0.00003L * 1000.0L / state.circleMm;
        const std::int64_t shutter = roundToInt64(frequency);
        // Slower than half a second: whole seconds rather than "1/0 s".
        if (shutter == 0)
            texts[SlowestShutter] = numbers::integerText(roundToInt64(CheckedReal(1.0L) / frequency)) + " s";
        else
            texts[SlowestShutter] = "1/" + numbers::integerText(shutter) + " s";
        texts[Circle] = numbers::fixedText(state.circleMm, 4) + " mm";

        const CheckedReal aperture = entryValue(Field::Aperture, catalogues.apertures, in.aperture);
        state.hyperfocalM =
            (CheckedReal(state.focalMm) * state.focalMm / (aperture * 1000.0L * state.circleMm)).value();
        texts[Hyperfocal] = numbers::ChiffresSignif(3, state.hyperfocalM) + " m";

        try {
            state.distanceM = readField(Field::Distance, in.distance);
            const CheckedReal focalM = CheckedReal(state.focalMm) / 1000.0L;
            // The subject has to lie beyond the focal length.
            if (state.distanceM <= focalM.value())
                throw FieldFailure(Field::Distance, "sujet trop proche");

            const CheckedReal distance = state.distanceM;
            const CheckedReal hyper = state.hyperfocalM;
            state.nearM = (distance * hyper / (hyper + distance - focalM)).value();
            texts[NearLimit] = numbers::ChiffresSignif(3, state.nearM) + " m";

            // From the hyperfocal distance on, the far limit is infinite.
            if (state.distanceM >= state.hyperfocalM) {
                texts[FarLimit] = "Infini";
                texts[DepthOfField] = "Infinie";
            } else {
                state.farM = (distance * hyper / (hyper - (distance - focalM))).value();
                texts[FarLimit] = numbers::ChiffresSignif(3, state.farM) + " m";
                const CheckedReal depth = CheckedReal(state.farM) - state.nearM;
                if (depth.value() >= 0.001L)
                    texts[DepthOfField] = numbers::fixedText(depth.value(), 3) + " m";
                else
                    texts[DepthOfField] = "< 1 mm";
            }

            const CheckedReal magnification = focalM / (distance - focalM);
            texts[Magnification] = numbers::ChiffresSignif(3, magnification.value());
            const CheckedReal fieldWidth =
                ofFormat(catalogues.widths, state.otherWidth, in.format) / magnification / 1000.0L;
            texts[FieldWidth] = numbers::ChiffresSignif(2, fieldWidth.value()) + " m";
            const CheckedReal fieldHeight =
                ofFormat(catalogues.heights, state.otherHeight, in.format) / magnification / 1000.0L;
            texts[FieldHeight] = numbers::ChiffresSignif(2, fieldHeight.value()) + " m";
        } catch (const FieldFailure& failure) {
            failZoneB(out);
            out.faulty = failure.field;
        } catch (const ZoneFailure&) {
            failZoneB(out);
        }
    } catch (const FieldFailure& failure) {
        out.failed = Zone::A;
        out.faulty = failure.field;
    } catch (const ZoneFailure&) {
        out.failed = Zone::A;
    }
    return out;
}

} // namespace optics
