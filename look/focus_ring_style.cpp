#include "look/focus_ring_style.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOption>

namespace {

constexpr int kBoxRingWidth = 2;
constexpr int kFrameRingWidth = 1;

// Solid, whole pixels: no blending with what lies under the ring.
void drawRing(QPainter* painter, const QRect& rect, int width)
{
    if (rect.width() <= 2 * width || rect.height() <= 2 * width)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    const QRect inner = rect.adjusted(width, width, -width, -width);
    QRegion ring(rect);
    ring -= QRegion(inner);
    painter->setClipRegion(ring, Qt::IntersectClip);
    painter->fillRect(rect, kFocusRing);
    painter->restore();
}

bool hasFocus(const QStyleOption* option)
{
    return option != nullptr && option->state.testFlag(QStyle::State_HasFocus)
        && option->state.testFlag(QStyle::State_Enabled);
}

} // namespace

void FocusRingStyle::drawPrimitive(
    PrimitiveElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    switch (element) {
    case PE_FrameFocusRect:
        // The style's own frame is faint, or shown only once the keyboard has
        // been used; this one is always there on the focused control. A
        // button has its ring on its edge instead.
        if (qobject_cast<const QPushButton*>(widget) == nullptr)
            drawRing(painter, option->rect, kFrameRingWidth);
        return;
    case PE_PanelLineEdit:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        if (hasFocus(option))
            drawRing(painter, option->rect, kBoxRingWidth);
        return;
    default:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
}

void FocusRingStyle::drawControl(
    ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    QProxyStyle::drawControl(element, option, painter, widget);
    if (element == CE_PushButton && hasFocus(option))
        drawRing(painter, option->rect, kBoxRingWidth);
}

void FocusRingStyle::drawComplexControl(
    ComplexControl control, const QStyleOptionComplex* option, QPainter* painter, const QWidget* widget) const
{
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    if (control == CC_ComboBox && hasFocus(option))
        drawRing(painter, option->rect, kBoxRingWidth);
}

QStyle* focusRingStyle()
{
    static QPointer<QStyle> style;
    if (!style) {
        // A proxy takes ownership of its base, so the application's own style
        // cannot be lent to it: a new one of the same kind.
        style = new FocusRingStyle(QStyleFactory::create(QApplication::style()->name()));
        style->setParent(qApp);
    }
    return style;
}
