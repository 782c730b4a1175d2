// The depth-of-field computation on the window's inputs: the optics work out
// the quantities and their texts, the window keeps the quantities and shows the
// texts.
#include "window/base.h"

#include "optics/optics.h"

#include <string>
#include <tuple>

namespace {

std::string textOf(const TEdit* box)
{
    return box->text().toStdString();
}

} // namespace

void TBase::Calcul()
{
    if (Occupe)
        return;

    const optics::Inputs inputs{Format->currentIndex(), Focale->currentIndex(), Ouverture->currentIndex(),
        CalculCoC->itemIndex(), textOf(FocDiff), textOf(FrmH), textOf(FrmV), textOf(CConf), textOf(TaillePhS),
        textOf(CoeffPhS), textOf(Distance)};
    const optics::Catalogues catalogues{LargeurCapteur, HauteurCapteur, DiagCapteur, ValeurFocale, ValeurOuverture,
        IndexAutreFormat, Index24x36, Focale->count() - 1};
    const auto autre = static_cast<std::size_t>(IndexAutreFormat);
    optics::State state{FocaleMm, CercleMm, HyperM, DistanceM, LoinM, ProcheM, LargeurCapteur[autre],
        HauteurCapteur[autre], DiagCapteur[autre]};

    const optics::Outcome outcome = optics::compute(inputs, catalogues, state);

    FocaleMm = state.focalMm;
    CercleMm = state.circleMm;
    HyperM = state.hyperfocalM;
    DistanceM = state.distanceM;
    LoinM = state.farM;
    ProcheM = state.nearM;
    LargeurCapteur[autre] = state.otherWidth;
    HauteurCapteur[autre] = state.otherHeight;
    DiagCapteur[autre] = state.otherDiagonal;

    // A box without a text, in a failed zone or not reached before its failure,
    // is emptied, so that no result of earlier inputs passes for a current one.
    const auto boxes = resultBoxes();
    static_assert(std::tuple_size_v<decltype(boxes)> == optics::ResultCount);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (const auto& text = outcome.texts[i]) {
            boxes[i]->setText(QString::fromStdString(*text));
            boxes[i]->setBackground(clCream);
        } else {
            boxes[i]->clear();
            boxes[i]->setBackground(clEchec);
        }
    }
}
