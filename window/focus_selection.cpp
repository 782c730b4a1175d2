#include "window/focus_selection.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>

namespace {

// The last control the toolkit told screen readers had the focus.
QPointer<QObject> focusTold;

// The control whose focus a line edit shares: an editable list's own line
// holds the focus with the list.
const QObject* focusOwner(const QObject* object)
{
    if (qobject_cast<const QLineEdit*>(object) != nullptr && qobject_cast<QComboBox*>(object->parent()) != nullptr)
        return object->parent();
    return object;
}

// A selection or cursor changed by the focus itself: in a line edit that has
// lost the focus, or that has it but was not yet told to have it.
bool changedByTheFocus(const QAccessibleEvent* event)
{
    const QObject* object = event->object();
    const bool selectionOrCursor =
        event->type() == QAccessible::TextSelectionChanged || event->type() == QAccessible::TextCaretMoved;
    if (!selectionOrCursor || qobject_cast<const QLineEdit*>(object) == nullptr)
        return false;
    const QObject* owner = focusOwner(object);
    const QWidget* focus = QApplication::focusWidget();
    const bool hasFocus = focus != nullptr && (focus == object || focus == owner);
    return !hasFocus || (focusTold != object && focusTold != owner);
}

// The toolkit passes every change to this one handler, which hands those it
// keeps on to the platform: with no handler installed, the toolkit's own
// update goes there.
void tellScreenReaders(QAccessibleEvent* event)
{
    if (event->type() == QAccessible::Focus)
        focusTold = event->object();
    if (changedByTheFocus(event))
        return;
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(tellScreenReaders);
}

} // namespace

void keepFocusSelectionsQuiet()
{
    QAccessible::installUpdateHandler(tellScreenReaders);
}
