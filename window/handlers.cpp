// Input handlers: they keep the dependent controls in line with the inputs and
// recompute after a user change. A nil sender only brings the controls in line.
#include "window/base.h"

#include "help/help.h"
#include "window/defaults.h"

namespace {

// An entry chosen in a list (with the mouse, the arrow keys or the wheel)
// leads on to the box that goes with it; typing in a list's text never takes
// the cursor away from it.
bool choisiDansUneListe(QObject* Sender)
{
    const auto* liste = dynamic_cast<TComboBox*>(Sender);
    return liste && !liste->isTyping();
}

} // namespace

void TBase::FormatChange(QObject* Sender)
{
    if (Format->currentIndex() == Format->count() - 1) {
        FrmDiff->setEnabled(true);
        FrmH->setEnabled(true);
        FrmV->setEnabled(true);
        // Whichever list was used, the other format is typed next.
        if (choisiDansUneListe(Sender))
            FrmH->setFocus();
    } else {
        FrmDiff->setEnabled(false);
        FrmH->setEnabled(false);
        FrmV->setEnabled(false);
    }
    if (Sender)
        Calcul();
}

void TBase::FocaleChange(QObject* Sender)
{
    if (Focale->currentIndex() == Focale->count() - 1) {
        AutreFoc->setEnabled(true);
        FocDiff->setEnabled(true);
        if (choisiDansUneListe(Sender))
            FocDiff->setFocus();
    } else {
        AutreFoc->setEnabled(false);
        FocDiff->setEnabled(false);
    }
    if (Sender)
        Calcul();
}

void TBase::CalculCoCClick(QObject* Sender)
{
    // Mode 1 types the circle in CConf, so the computed one is not shown.
    // With no mode selected the controls stay as they are.
    const int mode = CalculCoC->itemIndex();
    if (mode >= 0) {
        CConf->setVisible(mode == 1);
        Label9->setVisible(mode != 1);
        CercleConf->setVisible(mode != 1);
        TaillePhS->setVisible(mode == 2);
        CoeffPhS->setVisible(mode == 2);
        Panel2->setVisible(mode == 2);
    }
    if (Sender)
        Calcul();
}

void TBase::ValeursDefaut()
{
    Format->setCurrentIndex(defaut::kFormat);
    Focale->setCurrentIndex(defaut::kFocale);
    Ouverture->setCurrentIndex(defaut::kOuverture);
    Distance->setText(QString::fromUtf8(defaut::kDistance));
    CalculCoC->setItemIndex(defaut::kCalculCoC);
    CoeffPhS->setText(QString::fromUtf8(defaut::kCoeffPhS));
}

void TBase::ValDefClick(QObject* /*Sender*/)
{
    ValeursDefaut();
    FormatChange(nullptr);
    FocaleChange(nullptr);
    // The defaults may have raised no change at all: show their results anyway.
    Calcul();
}

void TBase::AideClick(QObject* /*Sender*/)
{
    OuvreAide();
}
