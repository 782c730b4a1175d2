#include "window/announcement.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QTimer>
#include <QVariant>
#include <QWidget>

namespace {

// The window's dynamic properties: what was last announced, and the state of
// the results since the last change.
constexpr char kAnnouncedProperty[] = "profchampAnnounced";
constexpr char kCurrentProperty[] = "profchampCurrent";

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// The object name of the window's notification, the child that speaks.
constexpr char kNotificationName[] = "profchampNotification";

// Before the toolkit had announcements, a notification that appears is what
// screen readers speak: a child of no size, that draws nothing and takes no
// focus, named by the message and shown again for each one.
void tell(QWidget* window, const QString& message)
{
    auto* notification = window->findChild<QWidget*>(QString::fromLatin1(kNotificationName));
    if (notification == nullptr) {
        notification = new QWidget(window);
        notification->setObjectName(QString::fromLatin1(kNotificationName));
        notification->setGeometry(0, 0, 0, 0);
        notification->setFocusPolicy(Qt::NoFocus);
        notification->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    notification->hide();
    notification->setAccessibleName(message);
    notification->show();
}
#else
void tell(QWidget* window, const QString& message)
{
    QAccessibleAnnouncementEvent event(window, message);
    event.setPoliteness(QAccessible::AnnouncementPoliteness::Polite);
    QAccessible::updateAccessibility(&event);
}
#endif

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// The notification as a screen reader sees it: a notification of the
// program's own, not a part of the window, so that the window's title is not
// said again before each message.
class NotificationInterface : public QAccessibleWidget {
public:
    explicit NotificationInterface(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::Notification)
    {
    }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(qApp); }
};
#endif

} // namespace

QAccessibleInterface* notificationInterface(QObject* object)
{
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    if (object->objectName() == QLatin1String(kNotificationName))
        return new NotificationInterface(static_cast<QWidget*>(object));
#else
    Q_UNUSED(object);
#endif
    return nullptr;
}

namespace {

// Once the quiet time is over: the state then, unless it is the one last said.
void announceCurrent(QWidget* window)
{
    const QString current = window->property(kCurrentProperty).toString();
    if (window->property(kAnnouncedProperty).toString() == current)
        return;
    window->setProperty(kAnnouncedProperty, current);
    tell(window, current.isEmpty() ? kResultsBack : current);
}

} // namespace

void announceResults(QWidget* window, const QString& failure)
{
    window->setProperty(kCurrentProperty, failure);
    if (!window->property(kAnnouncedProperty).isValid()) {
        window->setProperty(kAnnouncedProperty, failure);
        return;
    }
    // The window's one timer: a screen reader stops speaking at every key, so
    // a state said as it comes would be cut by the next key's echo, and one
    // that lasts a keystroke would be said for nothing. Every change starts
    // the quiet time again.
    auto* quiet = window->findChild<QTimer*>(QString::fromLatin1(kQuietTimeName));
    if (quiet == nullptr) {
        quiet = new QTimer(window);
        quiet->setObjectName(QString::fromLatin1(kQuietTimeName));
        quiet->setSingleShot(true);
        quiet->setInterval(kQuietTime);
        QObject::connect(quiet, &QTimer::timeout, window, [window] { announceCurrent(window); });
    }
    quiet->start();
}
