// The control classes of the window. Qt's own signals do not follow the rules
// the handlers rely on (which changes raise an event, and when), so each class
// here keeps those rules and raises its event through a plain function member.
#pragma once

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPoint>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>

#include <functional>
#include <vector>

class QAbstractItemDelegate;
class QAbstractItemView;
class QButtonGroup;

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

// Editable choice box. Setting the selection raises nothing; choosing an entry
// or typing raises OnChange. Typed text is never inserted as an entry: text
// equal to an entry selects it, any other text leaves no selection (-1).
// Its dropped-down list, with rows 15 pixels high, is built when first asked
// for (most starts never open it) where the toolkit allows: Qt 6.8 builds it
// as soon as the box has a current entry.
class TComboBox : public QComboBox {
public:
    TComboBox(const QStringList& entries, int visibleRows, QWidget* parent);

    // Hides QComboBox::setCurrentIndex: an index below -1 or not below the
    // entry count leaves the selection as it was; -1 clears it.
    void setCurrentIndex(int index);

    // While OnChange runs: whether typing in the box's text (keys, paste,
    // undo) raised it, rather than choosing an entry.
    bool isTyping() const { return typing_; }

    // Hide QComboBox's own: the list and its row drawer as they are shown.
    QAbstractItemView* view() const;
    QAbstractItemDelegate* itemDelegate() const;

    void showPopup() override;

    TNotifyEvent OnChange;

protected:
    void childEvent(QChildEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void fixRowHeight();
    void followTypedText(const QString& text);
    void showTextStart();

    bool typing_ = false;
    bool built_ = false;
    bool rowHeightFixed_ = false;
};

// Radio group: one entry per line. Until the group is first shown, setting the
// selection only stores it; from then on a change of index raises OnClick once,
// during the assignment. A user click on the selected entry raises nothing.
class TRadioGroup : public QGroupBox {
public:
    TRadioGroup(const QString& caption, const QStringList& entries, QWidget* parent);

    int itemIndex() const { return index_; }
    // Throws std::out_of_range for an index below -1 or not below count().
    void setItemIndex(int index);
    int count() const { return static_cast<int>(buttons_.size()); }
    QRadioButton* button(int index) const { return buttons_.at(static_cast<std::size_t>(index)); }

    TNotifyEvent OnClick;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void checkButtons();
    void userChecked(int index);

    std::vector<QRadioButton*> buttons_;
    QButtonGroup* group_;
    int index_ = -1;
    bool shown_ = false;
    bool checking_ = false;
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

// Group box whose frame line runs through its caption.
class TGroupBox : public QGroupBox {
public:
    TGroupBox(const QString& caption, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Text colour of a control, whatever its parent's palette says.
void setTextColour(QWidget* control, const QColor& colour);
