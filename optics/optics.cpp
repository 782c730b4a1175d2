// The steps in the order their results depend on one another; each quantity
// goes into the outcome as soon as it is known.
#include "optics/calculator.h"
#include "optics/checked_real.h"

#include "numbers/numbers.h"

#include <cstddef>
#include <cstdint>
#include <vector>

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
std::size_t entrySlot(Field field, const std::vector<long double>& catalogue, int index)
{
    if (index < 0 || index >= static_cast<int>(catalogue.size()))
        throw FieldFailure(field, "aucune entrée choisie");
    return static_cast<std::size_t>(index);
}

CheckedReal entryValue(Field field, const std::vector<long double>& catalogue, int index)
{
    return catalogue[entrySlot(field, catalogue, index)];
}

// What the subject distance gives goes, even what was already worked out.
void failZoneB(Outcome& out)
{
    for (const Result result : {Magnification, FieldWidth, FieldHeight, NearLimit, FarLimit, DepthOfField})
        out.texts[result].reset();
    out.failed = Zone::B;
}

} // namespace

Outcome Calculator::compute(const Inputs& in)
{
    Outcome out;
    auto& texts = out.texts;
    Quantities& worked = out.quantities;

    try {
        const long double focalMm = in.focal == catalogues.otherFocalIndex
            ? readPositive(Field::TypedFocal, in.typedFocal).value()
            : entryValue(Field::Focal, catalogues.focals, in.focal).value();
        worked.focalMm = focalMm;

        if (in.format == catalogues.otherFormatIndex) {
            // Typed in: kept in the other format's slot, for this computation and the next ones.
            const std::size_t slot = entrySlot(Field::Format, catalogues.diagonals, in.format);
            catalogues.widths[slot] = readPositive(Field::TypedWidth, in.typedWidth).value();
            catalogues.heights[slot] = readPositive(Field::TypedHeight, in.typedHeight).value();
            const CheckedReal width = catalogues.widths[slot];
            const CheckedReal height = catalogues.heights[slot];
            catalogues.diagonals[slot] = sqrt(width * width + height * height).value();
        }

        const CheckedReal diagonal = entryValue(Field::Format, catalogues.diagonals, in.format);
        const CheckedReal fullFrameDiagonal =
            entryValue(Field::Format, catalogues.diagonals, catalogues.fullFrameIndex);
        const std::int64_t equivalent = roundToInt64(CheckedReal(focalMm) * fullFrameDiagonal / diagonal);
        texts[EquivalentFocal] = numbers::integerText(equivalent) + " mm";

        switch (in.circleMode) {
        case 0:
            carried.circleMm = (diagonal * 0.03L / fullFrameDiagonal).value();
            break;
        case 1:
            carried.circleMm = readPositive(Field::ImposedCircle, in.imposedCircle).value();
            break;
        case 2: {
            const CheckedReal size = readPositive(Field::PhotositeSize, in.photositeSize);
            carried.circleMm = (size * readPositive(Field::PhotositeFactor, in.photositeFactor)).value();
            break;
        }
        default:
            // No mode chosen: the circle of the previous computation stays in use.
            break;
        }
        const long double circleMm = carried.circleMm;

        const CheckedReal frequency = CheckedReal(1.1L) * focalMm * 0.00003L * 1000.0L / circleMm;
        const std::int64_t shutter = roundToInt64(frequency);
        // Slower than half a second: whole seconds rather than "1/0 s".
        if (shutter == 0)
            texts[SlowestShutter] = numbers::integerText(roundToInt64(CheckedReal(1.0L) / frequency)) + " s";
        else
            texts[SlowestShutter] = "1/" + numbers::integerText(shutter) + " s";
        texts[Circle] = numbers::fixedText(circleMm, 4) + " mm";

        const CheckedReal aperture = entryValue(Field::Aperture, catalogues.apertures, in.aperture);
        const long double hyperfocalM = (CheckedReal(focalMm) * focalMm / (aperture * 1000.0L * circleMm)).value();
        worked.hyperfocalM = hyperfocalM;
        texts[Hyperfocal] = numbers::ChiffresSignif(3, hyperfocalM) + " m";

        try {
            const long double distanceM = readField(Field::Distance, in.distance);
            worked.distanceM = distanceM;
            const CheckedReal focalM = CheckedReal(focalMm) / 1000.0L;
            // The subject has to lie beyond the focal length.
            if (distanceM <= focalM.value())
                throw FieldFailure(Field::Distance, "sujet trop proche");

            const CheckedReal distance = distanceM;
            const CheckedReal hyper = hyperfocalM;
            const long double nearM = (distance * hyper / (hyper + distance - focalM)).value();
            worked.nearM = nearM;
            texts[NearLimit] = numbers::ChiffresSignif(3, nearM) + " m";

            // From the hyperfocal distance on, the far limit is infinite.
            if (distanceM >= hyperfocalM) {
                texts[FarLimit] = "Infini";
                texts[DepthOfField] = "Infinie";
            } else {
                const long double farM = (distance * hyper / (hyper - (distance - focalM))).value();
                worked.farM = farM;
                texts[FarLimit] = numbers::ChiffresSignif(3, farM) + " m";
                const CheckedReal depth = CheckedReal(farM) - nearM;
                if (depth.value() >= 0.001L)
                    texts[DepthOfField] = numbers::fixedText(depth.value(), 3) + " m";
                else
                    texts[DepthOfField] = "< 1 mm";
            }

            const CheckedReal magnification = focalM / (distance - focalM);
            texts[Magnification] = numbers::ChiffresSignif(3, magnification.value());
            const CheckedReal fieldWidth =
                entryValue(Field::Format, catalogues.widths, in.format) / magnification / 1000.0L;
            texts[FieldWidth] = numbers::ChiffresSignif(2, fieldWidth.value()) + " m";
            const CheckedReal fieldHeight =
                entryValue(Field::Format, catalogues.heights, in.format) / magnification / 1000.0L;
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
