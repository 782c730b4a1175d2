#include "look/whole_entries_style.h"
#include "look/focus_ring_style.h"

#include <QApplication>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOptionComboBox>

namespace {

// At the designed 131 x 23 the widest entry needs 113 pixels of text, plus the
// 2-pixel margins the line edit keeps on each side; the desktop style's arrow
// leaves far less. A slim arrow and a thin frame make the room.
constexpr int kArrowWidth = 11;
constexpr int kFrameMargin = 2;

// The lists draw the keyboard focus as the other controls do.
class WholeEntriesStyle : public FocusRingStyle {
public:
    using FocusRingStyle::FocusRingStyle;

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
        const QWidget* widget) const override
    {
        const auto* box = qstyleoption_cast<const QStyleOptionComboBox*>(option);
        if (control != CC_ComboBox || box == nullptr || !box->editable)
            return FocusRingStyle::subControlRect(control, option, part, widget);
        const QRect whole = option->rect;
        QRect rect;
        switch (part) {
        case SC_ComboBoxArrow:
            rect = QRect(whole.right() + 1 - kArrowWidth, whole.top(), kArrowWidth, whole.height());
            break;
        case SC_ComboBoxEditField:
            rect = QRect(whole.left() + kFrameMargin, whole.top() + kFrameMargin,
                whole.width() - kFrameMargin - kArrowWidth, whole.height() - 2 * kFrameMargin);
            break;
        default:
            return FocusRingStyle::subControlRect(control, option, part, widget);
        }
        return visualRect(option->direction, whole, rect);
    }
};

} // namespace

QStyle* wholeEntriesStyle()
{
    static QPointer<QStyle> style;
    if (!style) {
        // A style of the same kind as the application's: a proxy takes
        // ownership of its base, so the application's own cannot be lent to it.
        style = new WholeEntriesStyle(QStyleFactory::create(QApplication::style()->name()));
        style->setParent(qApp);
    }
    return style;
}
