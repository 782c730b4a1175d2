// The depth-of-field computation on the window's inputs: the calculator works
// out the quantities and their texts, the window shows the texts.
#include "window/accessibility.h"
#include "window/announcement.h"
#include "window/base.h"
#include "window/failure_description.h"
#include "window/hyperfocal_note.h"

#include <string>
#include <tuple>
#include <utility>

namespace {

std::string textOf(const TEdit* box)
{
    return box->text().toStdString();
}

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

} // namespace

std::array<TEdit*, 10> TBase::resultBoxes() const
{
    return {HyperFoc, Gr, ChObjH, ChObjV, DistMin, DistMax, Profchamp, CercleConf, FocEquival, VitesseMin};
}

void TBase::Calcul()
{
    if (Occupe)
        return;

    const optics::Inputs inputs{Format->currentIndex(), Focale->currentIndex(), Ouverture->currentIndex(),
        CalculCoC->itemIndex(), textOf(FocDiff), textOf(FrmH), textOf(FrmV), textOf(CConf), textOf(TaillePhS),
        textOf(CoeffPhS), textOf(Distance)};
    const optics::Outcome outcome = calculator.compute(inputs);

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
    const std::pair<optics::Field, QWidget*> fields[] = {{optics::Field::Format, Format},
        {optics::Field::Focal, Focale}, {optics::Field::Aperture, Ouverture}, {optics::Field::TypedFocal, FocDiff},
        {optics::Field::TypedWidth, FrmH}, {optics::Field::TypedHeight, FrmV}, {optics::Field::ImposedCircle, CConf},
        {optics::Field::PhotositeSize, TaillePhS}, {optics::Field::PhotositeFactor, CoeffPhS},
        {optics::Field::Distance, Distance}};
    for (const auto& [field, input] : fields)
        setAccessibleDescriptionIfChanged(
            input, field == outcome.faulty ? inputFaultDescription(field, shownText(input)) : QString());
}
