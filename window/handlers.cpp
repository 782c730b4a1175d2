// Input handlers, and which control raises which: they keep the dependent
// controls in line with the inputs and recompute after a user change. A nil
// sender only brings the controls in line.
#include "window/base.h"

#include "help/help.h"
#include "optics/catalogues.h"
#include "window/stored_controls.h"

#include <utility>

namespace {

// An entry chosen in a list (with the mouse, the arrow keys or the wheel)
// leads on to the box that goes with it; typing in a list's text never takes
// the cursor away from it.
bool chosenFromList(QObject* Sender)
{
    const auto* list = dynamic_cast<TComboBox*>(Sender);
    return list && !list->isTyping();
}

} // namespace

void TBase::wireEvents()
{
    // Every input recomputes: the other format and the photosite coefficient
    // too, or the results of their former values would stay on show.
    using Handler = void (TBase::*)(QObject*);
    const std::pair<TNotifyEvent*, Handler> raises[] = {
        {&Format->OnChange, &TBase::FormatChange},
        {&FrmH->OnChange, &TBase::FormatChange},
        {&FrmV->OnChange, &TBase::FormatChange},
        {&Focale->OnChange, &TBase::FocaleChange},
        {&FocDiff->OnChange, &TBase::FocaleChange},
        {&Ouverture->OnChange, &TBase::FormatChange},
        {&Distance->OnChange, &TBase::FormatChange},
        {&CalculCoC->OnClick, &TBase::CalculCoCClick},
        {&CConf->OnChange, &TBase::FormatChange},
        {&TaillePhS->OnChange, &TBase::FormatChange},
        {&CoeffPhS->OnChange, &TBase::FormatChange},
        {&Aide->OnClick, &TBase::AideClick},
        {&ValDef->OnClick, &TBase::ValDefClick},
    };
    for (const auto& [event, handler] : raises)
        *event = [this, handler](QObject* Sender) { (this->*handler)(Sender); };
    // Fermer has no handler of its own: it closes the window.
    connect(Fermer, &QPushButton::clicked, this, &QWidget::close);
}

void TBase::FormatChange(QObject* Sender)
{
    if (Format->currentIndex() == optics::kOtherFormatIndex) {
        FrmDiff->setEnabled(true);
        FrmH->setEnabled(true);
        FrmV->setEnabled(true);
        // Whichever list was used, the other format is typed next.
        if (chosenFromList(Sender))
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
    if (Focale->currentIndex() == optics::kOtherFocalIndex) {
        AutreFoc->setEnabled(true);
        FocDiff->setEnabled(true);
        if (chosenFromList(Sender))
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
    // The lines that have a default, in file order.
    const auto controls = storedControls(*this);
    for (int line = 0; line < settings_file::kLines; ++line)
        if (const std::optional<settings_file::Value> value = settings_file::defaultOf(line))
            assign(controls[std::size_t(line)], *value);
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
