#include "caption/own_caption.h"
#include "caption/close_box.h"
#include "caption/normal_state.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <QWindow>

namespace {

// The strip across the top of the window: title, close box, and a handle to
// drag the window by.
class OwnCaption : public QWidget {
public:
    explicit OwnCaption(QWidget* window)
        : QWidget(window)
        , window_(window)
    {
        setObjectName(QStringLiteral("ownCaption"));
        title_ = new QLabel(window->windowTitle(), this);
        // Presses on the title drag the window like any other place of the strip.
        title_->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* close = new CloseBox(this);
        // The keyboard's way out stays the window's own: Tab never stops here.
        close->setFocusPolicy(Qt::NoFocus);
        close->setToolTip(QStringLiteral("Fermer"));
        close->setAccessibleName(QStringLiteral("Fermer la fenêtre"));
        // Through close(), so the window's closing sequence runs as for any other close.
        connect(close, &QAbstractButton::clicked, window, &QWidget::close);

        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(8, 1, 2, 1);
        row->addWidget(title_);
        row->addStretch();
        row->addWidget(close);
        showColours();
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_) {
            switch (event->type()) {
            case QEvent::WindowTitleChange:
                title_->setText(window_->windowTitle());
                break;
            case QEvent::ActivationChange:
                showColours();
                break;
            case QEvent::Resize:
                resize(window_->width(), height());
                break;
            default:
                break;
            }
        }
        return QWidget::eventFilter(watched, event);
    }

    // A band of the window's own colour, darker while it is the active one.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Window).darker(active() ? 118 : 106));
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        // The compositor moves the window: a Wayland client cannot place itself.
        if (event->button() == Qt::LeftButton && window_->windowHandle())
            window_->windowHandle()->startSystemMove();
        event->accept();
    }

    // A fixed-size window has nothing to toggle.
    void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }

private:
    bool active() const { return window_->isActiveWindow(); }

    void showColours()
    {
        QPalette colours = title_->palette();
        colours.setColor(QPalette::WindowText,
            palette().color(active() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        title_->setPalette(colours);
        update();
    }

    QWidget* window_;
    QLabel* title_;
};

} // namespace

QWidget* addOwnCaption(QWidget* window)
{
    // The hints of a title bar's parts go: the toolkit keeps a window with
    // any of them framed.
    const Qt::WindowFlags titleBarParts = Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
        | Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint | Qt::WindowShadeButtonHint;
    window->setWindowFlags((window->windowFlags() & ~titleBarParts) | Qt::FramelessWindowHint);
    keepNormalState(window);
    QList<QWidget*> controls;
    for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isWindow())
            controls << child;

    auto* strip = new OwnCaption(window);
    const int height = strip->sizeHint().height();
    strip->setGeometry(0, 0, window->width(), height);
    if (QLayout* layout = window->layout()) {
        // A laid-out window (a message box) sizes itself from its layout.
        QMargins margins = layout->contentsMargins();
        margins.setTop(margins.top() + height);
        layout->setContentsMargins(margins);
        return strip;
    }
    for (QWidget* control : controls)
        control->move(control->x(), control->y() + height);
    // The largest first: a smallest above it would be cut down to it.
    if (window->maximumHeight() < QWIDGETSIZE_MAX)
        window->setMaximumHeight(window->maximumHeight() + height);
    window->setMinimumHeight(window->minimumHeight() + height);
    window->resize(window->width(), window->height() + height);
    return strip;
}

void addOwnCaptionWhereNeeded(QWidget* window)
{
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        addOwnCaption(window);
}
