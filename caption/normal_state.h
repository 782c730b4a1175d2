// A fixed-size window asks to be back in its normal state whenever the
// compositor makes it maximised or full screen.
#pragma once

class QWidget;

// From the moment `window` (a top-level widget) is first shown. While the
// compositor holds it maximised or full screen, the window draws nothing: the
// toolkit keeps it at its fixed size, and a maximised frame of that size would
// break the Wayland protocol (a maximised surface must be exactly the size it
// was given) and have the compositor cut the program off.
void keepNormalState(QWidget* window);
