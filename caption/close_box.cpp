#include "caption/close_box.h"

#include <QPainter>

namespace {

// The cross's half extent, in the window's pixels: a 10 x 10 cross.
constexpr qreal halfCross = 5.0;

} // namespace

CloseBox::CloseBox(QWidget* parent)
    : QAbstractButton(parent)
{
    setFixedSize(sizeHint());
    // Repainted as the pointer comes and goes.
    setAttribute(Qt::WA_Hover);
}

QSize CloseBox::sizeHint() const
{
    return {side, side};
}

void CloseBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (isDown())
        painter.fillRect(rect(), palette().color(QPalette::Window).darker(160));
    else if (underMouse())
        painter.fillRect(rect(), palette().color(QPalette::Window).darker(135));
    // Drawn, not a picture scaled: at any device pixel ratio the painter
    // lays the strokes on the device's own pixels. Without smoothing, the
    // edges are whole pixels, never a blur.
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(palette().color(QPalette::WindowText));
    pen.setWidthF(1.5);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    const QPointF centre = QRectF(rect()).center();
    painter.drawLine(centre + QPointF(-halfCross, -halfCross), centre + QPointF(halfCross, halfCross));
    painter.drawLine(centre + QPointF(-halfCross, halfCross), centre + QPointF(halfCross, -halfCross));
}
