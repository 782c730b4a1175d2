// The depth-of-field computation on the window's inputs: the calculator works
// out the quantities and their texts, the window shows the texts.
#include "window/accessibility.h"
#include "window/announcement.h"
#include "window/base.h"
#include "window/failure_description.h"
#include "window/hyperfocal_note.h"
#include "window/inputs_table.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <variant>

namespace {

// What an input shows: a box's text, a list's line.
QString shownText(const QWidget* input)
{
    if (const auto* list = dynamic_cast<const TComboBox*>(input))
        return list->currentText();
    return static_cast<const TEdit*>(input)->text();
}

// Setting a box's text, even to the text it holds, repaints it and tells
// screen readers it changed.
void showText(TEdit* box, const QString& text)
{
    if (box->text() != text)
        box->setText(text);
}

int inputOf(const TComboBox* list)
{
    return list->currentIndex();
}

int inputOf(const TRadioGroup* modes)
{
    return modes->itemIndex();
}

std::string inputOf(const TEdit* box)
{
    return box->text().toStdString();
}

// The computation's inputs, as the controls hold them now.
optics::Inputs computationInputs(const TBase& w)
{
    optics::Inputs inputs;
    for (const WindowInput& row : kInputsTable)
        std::visit([&](const auto& held) { inputs.*held.input = inputOf(w.*held.control); }, row.held);
    return inputs;
}

// The field of each input a failure may be laid at, and its control.
std::array<std::pair<optics::Field, QWidget*>, kFaultableInputs> faultableControls(const TBase& w)
{
    std::array<std::pair<optics::Field, QWidget*>, kFaultableInputs> controls{};
    std::size_t next = 0;
    for (const WindowInput& row : kInputsTable)
        if (row.field != optics::Field::None)
            controls[next++] = {
                row.field, std::visit([&](const auto& held) -> QWidget* { return w.*held.control; }, row.held)};
    return controls;
}

} // namespace

std::array<TEdit*, 10> TBase::resultBoxes() const
{
    return {HyperFoc, Gr, ChObjH, ChObjV, DistMin, DistMax, Profchamp, CercleConf, FocEquival, VitesseMin};
}

void TBase::Calcul()
{
    if (Occupe)
        return;

    const optics::Outcome outcome = calculator.compute(computationInputs(*this));
    // Each quantity worked out replaces the last; the others stay.
    const optics::Quantities& worked = outcome.quantities;
    const std::pair<const std::optional<long double>&, long double&> quantities[] = {{worked.focalMm, FocaleMm},
        {worked.hyperfocalM, HyperM}, {worked.distanceM, DistanceM}, {worked.farM, LoinM}, {worked.nearM, ProcheM}};
    for (const auto& [value, kept] : quantities)
        if (value)
            kept = *value;

    // A box without a text, in a failed zone or not reached before its failure,
    // is emptied, so that no result of earlier inputs passes for a current one.
    const auto boxes = resultBoxes();
    static_assert(std::tuple_size_v<decltype(boxes)> == optics::ResultCount);
    // Screen readers hear why a box is empty, and which input is at fault.
    const QString failure = failureDescription(outcome.faulty);
    bool anyEmptied = false;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (const auto& text = outcome.texts[i]) {
            showText(boxes[i], QString::fromStdString(*text));
            boxes[i]->setBackground(clCream);
            setAccessibleDescriptionIfChanged(boxes[i], i == optics::Hyperfocal ? kHyperfocalNote : QString());
        } else {
            showText(boxes[i], QString());
            anyEmptied = true;
            boxes[i]->setBackground(clFailedZone);
            setAccessibleDescriptionIfChanged(boxes[i], failure);
        }
    }
    announceResults(this, anyEmptied ? failure : QString());
    // The input at fault says what it should hold, the others say nothing.
    for (const auto& [field, input] : faultableControls(*this))
        setAccessibleDescriptionIfChanged(
            input, field == outcome.faulty ? inputFaultDescription(field, shownText(input)) : QString());
}
