// A window shown on the test's screen, and waited for.
#pragma once

class QWidget;

// Shows the window and waits until it is exposed; false when it never was.
bool showAndWaitExposed(QWidget& window);

// Shows the window, makes it the active one and waits until it is; false when
// it never became active.
bool showAndWaitActive(QWidget& window);
