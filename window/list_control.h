// The window's choice box: an editable list whose events follow the handlers'
// rules, with rows of a fixed height in its dropped-down list.
#pragma once

#include "window/controls.h"

#include <QComboBox>
#include <QStringList>

class QAbstractItemDelegate;
class QAbstractItemView;

// Editable choice box. Setting the selection raises nothing; choosing an entry
// or typing raises OnChange. Typed text is never inserted as an entry: text
// equal to an entry selects it, any other text leaves no selection (-1).
// Its dropped-down list, with rows 15 pixels high, is built when first asked
// for (most starts never open it) where the toolkit allows: Qt 6.8 builds it
// as soon as the box has a current entry.
class TComboBox : public QComboBox {
public:
    TComboBox(const QStringList& entries, int visibleRows, QWidget* parent);

    // Selects an entry: an index below -1 or not below the entry count leaves
    // the selection as it was; -1 clears it. QComboBox::setCurrentIndex, which
    // has no such rule, selects in range and clears out of range; neither
    // raises OnChange.
    void select(int index);

    // While OnChange runs: whether typing in the box's text (keys, paste,
    // undo) raised it, rather than choosing an entry.
    bool isTyping() const { return typing_; }

    // The list and its row drawer as they are shown, rows at their height.
    // QComboBox::view() and itemDelegate() may still come before the rows
    // have it: the list gets it by the time it is shown.
    QAbstractItemView* shownList() const;
    QAbstractItemDelegate* rowDrawer() const;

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
