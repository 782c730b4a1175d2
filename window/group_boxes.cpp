#include "window/group_boxes.h"

#include <QButtonGroup>
#include <QPainter>
#include <QPalette>
#include <qdrawutil.h>

#include <stdexcept>
#include <string>

namespace {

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

TGroupBox::TGroupBox(const QString& caption, QWidget* parent)
    : QGroupBox(caption, parent)
{
}

void TGroupBox::paintEvent(QPaintEvent* /*event*/)
{
    paintCaptionOnFrame(this);
}
