// The keyboard focus, seen on every control whatever its colours.
#pragma once

#include <QColor>
#include <QProxyStyle>

// Dark enough to stand out at least 3:1 from the grey face, from the white,
// cream and orange boxes, from the buttons' faces and from the blue that
// styles put beside it, alike.
inline const QColor kFocusRing{0, 0, 64};

// A proxy of a desktop style that draws what the style draws, then, on the
// control that has the focus, a solid ring in kFocusRing: two pixels along the
// edge of a box, list or button, one pixel where the style puts its own focus
// frame (around a radio entry's text). No other colour changes.
class FocusRingStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(
        PrimitiveElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const override;
    void drawControl(
        ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
        const QWidget* widget) const override;
};

// A FocusRingStyle of the application's style, one for the whole program, made
// on first use; the application owns it.
QStyle* focusRingStyle();
