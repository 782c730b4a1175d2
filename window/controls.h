// The plain control classes of the window: edit boxes, buttons, labels and
// panels. Qt's own signals do not follow the rules the handlers rely on (which
// changes raise an event, and when), so each class here keeps those rules and
// raises its event through a plain function member. The choice box and the
// group boxes have files of their own.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPoint>
#include <QPushButton>

#include <functional>

// A change or click handler; the argument is the control that raised the event.
using TNotifyEvent = std::function<void(QObject* Sender)>;

// Where the client area of a group box starts inside its frame: children are
// placed at their designed position plus this offset.
inline constexpr QPoint kGroupClientOrigin{2, 16};

// Edit box: setting a different text raises OnChange once, during the
// assignment, with the new text in place, enabled or not, shown or not.
// Typing raises it the same way.
class TEdit : public QLineEdit {
public:
    explicit TEdit(QWidget* parent);

    // Background as the Base colour of every colour group.
    void setBackground(const QColor& colour);
    QColor background() const;

    TNotifyEvent OnChange;
};

// Push button with a picture. Not a default button, yet Enter presses it when
// it has the focus, like Space.
class TBitBtn : public QPushButton {
public:
    TBitBtn(const QString& caption, const QIcon& picture, QWidget* parent);

    TNotifyEvent OnClick;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// Label: plain text drawn from its top left corner.
class TLabel : public QLabel {
public:
    TLabel(const QString& caption, QWidget* parent);
};

// Panel without outer bevel: centred caption on an opaque background, so that
// it can cover what lies under it.
class TPanel : public QLabel {
public:
    TPanel(const QString& caption, QWidget* parent);
};

// Text colour of a control, whatever its parent's palette says.
void setTextColour(QWidget* control, const QColor& colour);
