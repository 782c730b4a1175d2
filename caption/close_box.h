// The close box of the window's own title strip.
#pragma once

#include <QAbstractButton>

// A button drawn as a cross at the screen's own resolution, so it stays
// sharp at every scale, with a target large enough for a finger.
class CloseBox : public QAbstractButton {
public:
    explicit CloseBox(QWidget* parent);

    QSize sizeHint() const override;

    // The smallest side of the target, in the window's pixels.
    static constexpr int side = 24;

protected:
    void paintEvent(QPaintEvent* event) override;
};
