/*
 * Shows a window, then runs the event loop until it is exposed or active, or QTest's default
 * timeout expires.
 */
#include "tests/support/shown.h"

#include <QTest>
#include <QWidget>

bool showAndWaitExposed(QWidget& window)
{
    window.show();
    return QTest::qWaitForWindowExposed(&window);
}

bool showAndWaitActive(QWidget& window)
{
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}
