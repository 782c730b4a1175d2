// The steps in the order their results depend on one another; each quantity
// goes into the state as soon as it is known.
#include "optics/optics.h"
#include "optics/checked_real.h"

#include "numbers/numbers.h"

#include <cstdint>

namespace optics {

namespace {

// Lengths, circles and coefficients that read as zero or negative cannot be
// used: they would only lead to meaningless results further on.
CheckedReal readPositive(const std::string& text)
{
    const long double value = numbers::readReal(text);
    if (!(value > 0))
        throw ZoneFailure("valeur nulle ou négative");
    return value;
}

// A list with no selected entry (typed text) has no value to give.
CheckedReal entryValue(std::span<const long double> catalogue, int index)
{
    if (index < 0 || index >= static_cast<int>(catalogue.size()))
        throw ZoneFailure("aucune entrée choisie");
    return catalogue[static_cast<std::size_t>(index)];
}

// What the subject distance gives goes, even what was already worked out.
void failZoneB(Outcome& out)
{
    for (const Result result : {Gr, ChObjH, ChObjV, DistMin, DistMax, Profchamp})
        out.texts[result].reset();
    out.failed = Zone::B;
}

} // namespace

Outcome compute(const Inputs& in, const Catalogues& catalogues, State& state)
{
    Outcome out;
    auto& texts = out.texts;
    // A side or the diagonal of a format: the other format's as last typed.
    const auto ofFormat = [&catalogues](std::span<const long double> catalogue, long double autre, int index) {
        return index == catalogues.indexAutreFormat ? CheckedReal(autre) : entryValue(catalogue, index);
    };

    try {
        if (in.focale == catalogues.indexAutreFocale)
            state.focaleMm = readPositive(in.focDiff).value();
        else
            state.focaleMm = entryValue(catalogues.focales, in.focale).value();

        if (in.format == catalogues.indexAutreFormat) {
            state.largeurAutre = readPositive(in.frmH).value();
            state.hauteurAutre = readPositive(in.frmV).value();
            const CheckedReal largeur = state.largeurAutre;
            const CheckedReal hauteur = state.hauteurAutre;
            state.diagonaleAutre = sqrt(largeur * largeur + hauteur * hauteur).value();
        }

        const CheckedReal diagonale = ofFormat(catalogues.diagonales, state.diagonaleAutre, in.format);
        const CheckedReal diagonale24x36 = ofFormat(catalogues.diagonales, state.diagonaleAutre, catalogues.index24x36);
        const std::int64_t equivalente = roundToInt64(CheckedReal(state.focaleMm) * diagonale24x36 / diagonale);
        texts[FocEquival] = numbers::integerText(equivalente) + " mm";

        switch (in.modeCercle) {
        case 0:
            state.cercleMm = (diagonale * 0.03L / diagonale24x36).value();
            break;
        case 1:
            state.cercleMm = readPositive(in.cConf).value();
            break;
        case 2: {
            const CheckedReal taille = readPositive(in.taillePhS);
            state.cercleMm = (taille * readPositive(in.coeffPhS)).value();
            break;
        }
        default:
            // No mode chosen: the circle of the previous computation stays in use.
            break;
        }

        const CheckedReal frequence = CheckedReal(1.1L) * state.focaleMm * 0.00003L * 1000.0L / state.cercleMm;
        const std::int64_t vitesse = roundToInt64(frequence);
        // Slower than half a second: whole seconds rather than "1/0 s".
        if (vitesse == 0)
            texts[VitesseMin] = numbers::integerText(roundToInt64(CheckedReal(1.0L) / frequence)) + " s";
        else
            texts[VitesseMin] = "1/" + numbers::integerText(vitesse) + " s";
        texts[CercleConf] = numbers::fixedText(state.cercleMm, 4) + " mm";

        const CheckedReal ouverture = entryValue(catalogues.ouvertures, in.ouverture);
        state.hyperM = (CheckedReal(state.focaleMm) * state.focaleMm / (ouverture * 1000.0L * state.cercleMm)).value();
        texts[HyperFoc] = numbers::ChiffresSignif(3, state.hyperM) + " m";

        try {
            state.distanceM = numbers::readReal(in.distance);
            const CheckedReal focaleM = CheckedReal(state.focaleMm) / 1000.0L;
            // The subject has to lie beyond the focal length.
            if (state.distanceM <= focaleM.value())
                throw ZoneFailure("sujet trop proche");

            const CheckedReal distance = state.distanceM;
            const CheckedReal hyper = state.hyperM;
            state.procheM = (distance * hyper / (hyper + distance - focaleM)).value();
            texts[DistMin] = numbers::ChiffresSignif(3, state.procheM) + " m";

            // From the hyperfocal distance on, the far limit is infinite.
            if (state.distanceM >= state.hyperM) {
                texts[DistMax] = "Infini";
                texts[Profchamp] = "Infinie";
            } else {
                state.loinM = (distance * hyper / (hyper - (distance - focaleM))).value();
                texts[DistMax] = numbers::ChiffresSignif(3, state.loinM) + " m";
                const CheckedReal profondeur = CheckedReal(state.loinM) - state.procheM;
                if (profondeur.value() >= 0.001L)
                    texts[Profchamp] = numbers::fixedText(profondeur.value(), 3) + " m";
                else
                    texts[Profchamp] = "< 1 mm";
            }

            const CheckedReal grandissement = focaleM / (distance - focaleM);
            texts[Gr] = numbers::ChiffresSignif(3, grandissement.value());
            const CheckedReal largeurObjet =
                ofFormat(catalogues.largeurs, state.largeurAutre, in.format) / grandissement / 1000.0L;
            texts[ChObjH] = numbers::ChiffresSignif(2, largeurObjet.value()) + " m";
            const CheckedReal hauteurObjet =
                ofFormat(catalogues.hauteurs, state.hauteurAutre, in.format) / grandissement / 1000.0L;
            texts[ChObjV] = numbers::ChiffresSignif(2, hauteurObjet.value()) + " m";
        } catch (const numbers::ConversionError&) {
            failZoneB(out);
        } catch (const ZoneFailure&) {
            failZoneB(out);
        }
    } catch (const numbers::ConversionError&) {
        out.failed = Zone::A;
    } catch (const ZoneFailure&) {
        out.failed = Zone::A;
    }
    return out;
}

} // namespace optics
