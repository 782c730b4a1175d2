// A title strip of the window's own: its title, a close box and dragging,
// nothing else, for where the toolkit's title bar offers more than the
// window can do.
#pragma once

class QWidget;

// Turns off the toolkit's and the desktop's title bar for `window`, a
// top-level widget not yet shown that places its controls itself, and puts
// the strip above its client area: the window grows by the strip's height and
// every control moves down by as much. Returns the strip.
QWidget* addOwnCaption(QWidget* window);

// The same where the toolkit draws the title bar itself (Wayland); elsewhere
// the window is left as it is.
void addOwnCaptionWhereNeeded(QWidget* window);
