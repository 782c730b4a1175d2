#include "window/controls.h"
#include "look/whole_entries_style.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QChildEvent>
#include <QCompleter>
#include <QKeyEvent>
#include <QPainter>
#include <QPalette>
#include <QStyledItemDelegate>
#include <qdrawutil.h>

#include <stdexcept>
#include <string>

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

// The radio entries fill the group's client area, one per line, with this
// margin on each side.
constexpr int kRadioMargin = 6;

constexpr int kCaptionLeft = 8;

// The frame line runs through the middle of the caption, which starts a few
// pixels in from the left edge on a background that hides the line.
void paintCaptionOnFrame(QGroupBox* group)
{
    QPainter painter(group);
    const QFontMetrics metrics(group->font());
    // An etched line, drawn by hand: the style's group frame keeps its own
    // room for a caption above the line.
    qDrawShadeRect(&painter, group->rect().adjusted(0, metrics.height() / 2, 0, 0), group->palette(), true, 1, 0);

    const QRect caption(kCaptionLeft, 0, metrics.horizontalAdvance(group->title()), metrics.height());
    painter.fillRect(caption, group->palette().brush(QPalette::Window));
    painter.setPen(
        group->palette().color(group->isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(caption, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, group->title());
}

} // namespace

void setTextColour(QWidget* control, const QColor& colour)
{
    // Disabled controls keep the window's grey.
    QPalette palette = control->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive})
        for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(group, role, colour);
    control->setPalette(palette);
}

TEdit::TEdit(QWidget* parent)
    : QLineEdit(parent)
{
    // textChanged already fires once per different text, during setText too.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (OnChange)
            OnChange(this);
    });
}

void TEdit::setBackground(const QColor& colour)
{
    // Every computation sets the background of all ten result boxes, nearly
    // always to the colour they have: setting an equal palette again still
    // costs Qt a resolution and comparison of the whole palette.
    const QPalette& current = this->palette();
    bool unchanged = true;
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        unchanged = unchanged && current.isBrushSet(group, QPalette::Base)
            && current.brush(group, QPalette::Base) == QBrush(colour);
    if (unchanged)
        return;
    QPalette palette = current;
    palette.setColor(QPalette::Base, colour);
    setPalette(palette);
}

QColor TEdit::background() const
{
    return palette().color(QPalette::Base);
}

TComboBox::TComboBox(const QStringList& entries, int visibleRows, QWidget* parent)
    : QComboBox(parent)
{
    // First, while there is nothing yet that the style would change.
    setStyle(wholeEntriesStyle());
    // Editable through a line given ready-made: setEditable would build the
    // dropped-down list at once.
    auto* line = new QLineEdit(this);
    // No completion: the text holds exactly what was typed, and Qt's own
    // matching when editing ends stays case-sensitive, like ours. A line that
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

QAbstractItemView* TComboBox::view() const
{
    const_cast<TComboBox*>(this)->fixRowHeight();
    return QComboBox::view();
}

QAbstractItemDelegate* TComboBox::itemDelegate() const
{
    return view()->itemDelegate();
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

void TComboBox::setCurrentIndex(int index)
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

TRadioGroup::TRadioGroup(const QString& caption, const QStringList& entries, QWidget* parent)
    : QGroupBox(caption, parent)
    , group_(new QButtonGroup(this))
{
    for (const QString& entry : entries) {
        auto* button = new QRadioButton(entry, this);
        group_->addButton(button, count());
        buttons_.push_back(button);
    }
    connect(group_, &QButtonGroup::idToggled, this, [this](int index, bool checked) {
        if (checked && !checking_)
            userChecked(index);
    });
}

void TRadioGroup::setItemIndex(int index)
{
    if (index < -1 || index >= count())
        throw std::out_of_range("index de liste hors limites (" + std::to_string(index) + ")");
    if (index == index_)
        return;
    index_ = index;
    checkButtons();
    if (shown_ && OnClick)
        OnClick(this);
}

void TRadioGroup::userChecked(int index)
{
    if (index == index_)
        return;
    index_ = index;
    if (OnClick)
        OnClick(this);
}

void TRadioGroup::checkButtons()
{
    checking_ = true;
    // An exclusive group cannot uncheck its last checked button.
    group_->setExclusive(false);
    for (int i = 0; i < count(); ++i)
        button(i)->setChecked(i == index_);
    group_->setExclusive(true);
    checking_ = false;
}

void TRadioGroup::showEvent(QShowEvent* event)
{
    shown_ = true;
    QGroupBox::showEvent(event);
}

void TRadioGroup::paintEvent(QPaintEvent* /*event*/)
{
    paintCaptionOnFrame(this);
}

void TRadioGroup::resizeEvent(QResizeEvent* event)
{
    QGroupBox::resizeEvent(event);
    const QSize client = size() - QSize(kGroupClientOrigin.x() + 2, kGroupClientOrigin.y() + 2);
    const int width = client.width() - 2 * kRadioMargin;
    const int lines = count() > 0 ? count() : 1;
    const int lineHeight = (client.height() - 2 * kRadioMargin) / lines;
    for (int i = 0; i < count(); ++i)
        button(i)->setGeometry(kGroupClientOrigin.x() + kRadioMargin,
            kGroupClientOrigin.y() + kRadioMargin + i * lineHeight, width, lineHeight);
}

TBitBtn::TBitBtn(const QString& caption, const QIcon& picture, QWidget* parent)
    : QPushButton(picture, caption, parent)
{
    setAutoDefault(false);
    setDefault(false);
    connect(this, &QPushButton::clicked, this, [this] {
        if (OnClick)
            OnClick(this);
    });
}

void TBitBtn::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

TLabel::TLabel(const QString& caption, QWidget* parent)
    : QLabel(caption, parent)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

TPanel::TPanel(const QString& caption, QWidget* parent)
    : QLabel(caption, parent)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(true);
}

TGroupBox::TGroupBox(const QString& caption, QWidget* parent)
    : QGroupBox(caption, parent)
{
}

void TGroupBox::paintEvent(QPaintEvent* /*event*/)
{
    paintCaptionOnFrame(this);
}
