#include "window/controls.h"

#include <QKeyEvent>
#include <QPalette>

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
