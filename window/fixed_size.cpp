// A maximised window of a size the compositor did not ask for is a protocol
// error on some compositors, which then cut the program off; on others the
// button only turns into "restore". Taking the request back as soon as it is
// made leaves neither.
#include "window/fixed_size.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace {

// The native window exists from the first show on: it is watched from then.
class MaximiseRefusal : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        if (QWindow* native = static_cast<QWidget*>(watched)->windowHandle()) {
            connect(native, &QWindow::windowStateChanged, native, [native](Qt::WindowState state) {
                if (state == Qt::WindowMaximized)
                    native->setWindowStates(native->windowStates() & ~Qt::WindowMaximized);
            });
        }
        watched->removeEventFilter(this);
        deleteLater();
        return false;
    }
};

} // namespace

void refuseMaximiseOnWayland(QWidget* window)
{
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        window->installEventFilter(new MaximiseRefusal(window));
}
