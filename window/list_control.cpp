#include "window/list_control.h"
#include "look/whole_entries_style.h"

#include <QAbstractItemView>
#include <QChildEvent>
#include <QCompleter>
#include <QStyledItemDelegate>

namespace {

// Rows of the dropped-down lists are 15 pixels high.
constexpr int kListRowHeight = 15;

class FixedRowHeight : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(kListRowHeight);
        return size;
    }
};

} // namespace

TComboBox::TComboBox(const QStringList& entries, int visibleRows, QWidget* parent)
    : QComboBox(parent)
{
    // First, while there is nothing yet that the style would change.
    setStyle(wholeEntriesStyle());
    // Editable through a line given ready-made: setEditable would build the
    // dropped-down list at once.
    auto* line = new QLineEdit(this);
    // No completion: the text holds exactly what was typed, and Qt's own
    // matching when editing ends stays case-sensitive, like the box's own
    // selection of the entry typed (followTypedText). A line that
    // already has a completer is not given the box's own, which would be built
    // over the entries for nothing; the line owns this empty one.
    line->setCompleter(new QCompleter(line));
    setLineEdit(line);
    setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
    addItems(entries);
    setMaxVisibleItems(visibleRows);
    built_ = true;
    // Some versions of the toolkit build the list as soon as the box has a
    // current entry (the first one, just added), to keep the list's current
    // row in step: there is no list to wait for then.
    if (findChild<QAbstractItemView*>() != nullptr)
        fixRowHeight();

    connect(this, &QComboBox::activated, this, [this] {
        showTextStart();
        if (OnChange)
            OnChange(this);
    });
    connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        followTypedText(text);
        typing_ = true;
        if (OnChange)
            OnChange(this);
        typing_ = false;
    });
}

QAbstractItemView* TComboBox::shownList() const
{
    const_cast<TComboBox*>(this)->fixRowHeight();
    return QComboBox::view();
}

QAbstractItemDelegate* TComboBox::rowDrawer() const
{
    return shownList()->itemDelegate();
}

void TComboBox::showPopup()
{
    fixRowHeight();
    QComboBox::showPopup();
}

void TComboBox::fixRowHeight()
{
    if (rowHeightFixed_)
        return;
    rowHeightFixed_ = true;
    setItemDelegate(new FixedRowHeight(this));
}

void TComboBox::childEvent(QChildEvent* event)
{
    QComboBox::childEvent(event);
    // The list may also be built by Qt itself (accessibility asks for it); it
    // is still being built now, so its rows are given their height just after.
    if (built_ && event->added() && !rowHeightFixed_ && event->child()->isWidgetType())
        QMetaObject::invokeMethod(
            this, [this] { fixRowHeight(); }, Qt::QueuedConnection);
}

void TComboBox::changeEvent(QEvent* event)
{
    // QComboBox answers a new style by giving its list a new row drawer, which
    // builds the list. One not built yet takes the style when it is.
    if (event->type() == QEvent::StyleChange && findChild<QAbstractItemView*>() == nullptr) {
        QWidget::changeEvent(event);
        return;
    }
    QComboBox::changeEvent(event);
}

void TComboBox::select(int index)
{
    if (index < -1 || index >= count())
        return;
    QComboBox::setCurrentIndex(index);
    showTextStart();
}

// An entry is shown from its first character, as long as nobody types in it.
void TComboBox::showTextStart()
{
    lineEdit()->setCursorPosition(0);
}

void TComboBox::followTypedText(const QString& text)
{
    const int match = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (match == currentIndex())
        return;
    // Leaving the selection empties the line; the typed text and the cursor stay.
    const int cursor = lineEdit()->cursorPosition();
    QComboBox::setCurrentIndex(match);
    if (lineEdit()->text() != text)
        lineEdit()->setText(text);
    lineEdit()->setCursorPosition(cursor);
}
