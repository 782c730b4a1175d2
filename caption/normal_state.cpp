#include "caption/normal_state.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {

constexpr Qt::WindowStates notNormal = Qt::WindowMaximized | Qt::WindowFullScreen;

// Watches the states the compositor gives the platform window: a state
// change reaches the QWindow as an event only when it comes from there.
class NormalStateKeeper : public QObject {
public:
    explicit NormalStateKeeper(QWidget* window)
        : QObject(window)
        , widget_(window)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == widget_ && event->type() == QEvent::Show && surface_ != widget_->windowHandle()) {
            // About to be shown: the platform window exists, and the
            // compositor has configured nothing yet.
            surface_ = widget_->windowHandle();
            surface_->installEventFilter(this);
        } else if (surface_ && watched == surface_ && event->type() == QEvent::WindowStateChange) {
            given(surface_->windowStates());
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void given(Qt::WindowStates states)
    {
        // Before the window's own handling of the change, so that no frame
        // is drawn in between. Full screen would allow the fixed size, but
        // a frame drawn then has the compositor show the window so.
        widget_->setUpdatesEnabled(!(states & notNormal));
        if (!(states & notNormal)) {
            if (asked_)
                backToNormal_.start();
            asked_ = false;
            return;
        }
        // A compositor that puts the state back as soon as it has granted
        // the normal one would otherwise trade requests with the window
        // without end: after three such returns in a row it is left alone,
        // and the window is drawn where the protocol allows its fixed size.
        if (backToNormal_.isValid() && !backToNormal_.hasExpired(1000))
            ++quickReturns_;
        else
            quickReturns_ = 0;
        if (quickReturns_ >= 3) {
            widget_->setUpdatesEnabled(!states.testFlag(Qt::WindowMaximized));
            return;
        }
        asked_ = true;
        // On the QWindow, which tells the compositor; the widget never
        // learns of the state it did not keep.
        surface_->setWindowStates(states & ~notNormal);
    }

    QWidget* widget_;
    QPointer<QWindow> surface_;
    bool asked_ = false;         // to be back in the normal state, not granted yet
    QElapsedTimer backToNormal_; // since it was last granted
    int quickReturns_ = 0;       // in a row, each within a second of the grant
};

} // namespace

void keepNormalState(QWidget* window)
{
    new NormalStateKeeper(window);
}
