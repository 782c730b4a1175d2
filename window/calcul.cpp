// The depth-of-field computation. Zone A covers what the lens and the format
// give (equivalent focal length, circle of confusion, shutter time, hyperfocal
// distance); zone B, inside it, what the subject distance gives. A failure
// empties and colours the boxes of its zone only.
#include "window/base.h"
#include "optics/checked_real.h"

#include "numbers/numbers.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

std::string textOf(const TEdit* box)
{
    return box->text().toStdString();
}

// Lengths, circles and coefficients that read as zero or negative cannot be
// used: they would only lead to meaningless results further on.
CheckedReal readPositive(const TEdit* box)
{
    const long double value = numbers::readReal(textOf(box));
    if (!(value > 0))
        throw ZoneFailure("valeur nulle ou négative");
    return value;
}

// A list with no selected entry (typed text) has no value to give.
CheckedReal entryValue(const std::vector<long double>& catalogue, int index)
{
    if (index < 0 || index >= static_cast<int>(catalogue.size()))
        throw ZoneFailure("aucune entrée choisie");
    return catalogue[static_cast<std::size_t>(index)];
}

void showFailure(const std::vector<TEdit*>& boxes)
{
    for (TEdit* box : boxes)
        box->clear();
    for (TEdit* box : boxes)
        box->setBackground(clEchec);
}

} // namespace

void TBase::Calcul()
{
    if (Occupe)
        return;
    for (TEdit* box : resultBoxes())
        box->setBackground(clCream);

    // Boxes written in this run: when zone A fails, every other one is emptied,
    // so that no result of earlier inputs passes for a current one.
    std::vector<TEdit*> written;
    const auto show = [&written](TEdit* box, const std::string& text) {
        box->setText(QString::fromStdString(text));
        written.push_back(box);
    };
    const auto zoneBFailed = [this] { showFailure({Gr, ChObjH, ChObjV, DistMin, DistMax, Profchamp}); };
    const auto zoneAFailed = [this, &written] {
        std::vector<TEdit*> stale;
        for (TEdit* box : resultBoxes())
            if (std::find(written.begin(), written.end(), box) == written.end())
                stale.push_back(box);
        showFailure(stale);
    };

    try {
        if (Focale->currentIndex() == Focale->count() - 1)
            FocaleMm = readPositive(FocDiff).value();
        else
            FocaleMm = entryValue(ValeurFocale, Focale->currentIndex()).value();

        const int format = Format->currentIndex();
        if (format == IndexAutreFormat) {
            const auto autre = static_cast<std::size_t>(IndexAutreFormat);
            LargeurCapteur[autre] = readPositive(FrmH).value();
            HauteurCapteur[autre] = readPositive(FrmV).value();
            const CheckedReal largeur = LargeurCapteur[autre];
            const CheckedReal hauteur = HauteurCapteur[autre];
            DiagCapteur[autre] = sqrt(largeur * largeur + hauteur * hauteur).value();
        }

        const CheckedReal diagonale = entryValue(DiagCapteur, format);
        const CheckedReal diagonale24x36 = DiagCapteur[static_cast<std::size_t>(Index24x36)];
        const std::int64_t equivalente = roundToInt64(CheckedReal(FocaleMm) * diagonale24x36 / diagonale);
        show(FocEquival, numbers::integerText(equivalente) + " mm");

        switch (CalculCoC->itemIndex()) {
        case 0:
            CercleMm = (diagonale * 0.03L / diagonale24x36).value();
            break;
        case 1:
            CercleMm = readPositive(CConf).value();
            break;
        case 2: {
            const CheckedReal taille = readPositive(TaillePhS);
            CercleMm = (taille * readPositive(CoeffPhS)).value();
            break;
        }
        default:
            // No mode selected: the circle of the previous run stays in use.
            break;
        }

        const CheckedReal frequence = CheckedReal(1.1L) * FocaleMm * 0.00003L * 1000.0L / CercleMm;
        const std::int64_t vitesse = roundToInt64(frequence);
        // Slower than half a second: whole seconds rather than "1/0 s".
        if (vitesse == 0)
            show(VitesseMin, numbers::integerText(roundToInt64(CheckedReal(1.0L) / frequence)) + " s");
        else
            show(VitesseMin, "1/" + numbers::integerText(vitesse) + " s");
        show(CercleConf, numbers::fixedText(CercleMm, 4) + " mm");

        const CheckedReal ouverture = entryValue(ValeurOuverture, Ouverture->currentIndex());
        HyperM = (CheckedReal(FocaleMm) * FocaleMm / (ouverture * 1000.0L * CercleMm)).value();
        show(HyperFoc, numbers::ChiffresSignif(3, HyperM) + " m");

        try {
            DistanceM = numbers::readReal(textOf(Distance));
            const CheckedReal focaleM = CheckedReal(FocaleMm) / 1000.0L;
            // The subject has to lie beyond the focal length.
            if (DistanceM <= focaleM.value())
                throw ZoneFailure("sujet trop proche");

            const CheckedReal distance = DistanceM;
            const CheckedReal hyper = HyperM;
            ProcheM = (distance * hyper / (hyper + distance - focaleM)).value();
            show(DistMin, numbers::ChiffresSignif(3, ProcheM) + " m");

            // From the hyperfocal distance on, the far limit is infinite.
            if (DistanceM >= HyperM) {
                show(DistMax, "Infini");
                show(Profchamp, "Infinie");
            } else {
                LoinM = (distance * hyper / (hyper - (distance - focaleM))).value();
                show(DistMax, numbers::ChiffresSignif(3, LoinM) + " m");
                const CheckedReal profondeur = CheckedReal(LoinM) - ProcheM;
                if (profondeur.value() >= 0.001L)
                    show(Profchamp, numbers::fixedText(profondeur.value(), 3) + " m");
                else
                    show(Profchamp, "< 1 mm");
            }

            const CheckedReal grandissement = focaleM / (distance - focaleM);
            show(Gr, numbers::ChiffresSignif(3, grandissement.value()));
            const CheckedReal largeurObjet = entryValue(LargeurCapteur, format) / grandissement / 1000.0L;
            show(ChObjH, numbers::ChiffresSignif(2, largeurObjet.value()) + " m");
            const CheckedReal hauteurObjet = entryValue(HauteurCapteur, format) / grandissement / 1000.0L;
            show(ChObjV, numbers::ChiffresSignif(2, hauteurObjet.value()) + " m");
        } catch (const numbers::ConversionError&) {
            zoneBFailed();
        } catch (const ZoneFailure&) {
            zoneBFailed();
        }
    } catch (const numbers::ConversionError&) {
        zoneAFailed();
    } catch (const ZoneFailure&) {
        zoneAFailed();
    }
}
