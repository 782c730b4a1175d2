// A title strip of the window's own: its title, a close box and dragging,
// nothing else, for where the toolkit's title bar offers more than the
// window can do.
#pragma once

class QWidget;

// Turns off the toolkit's and the desktop's title bar for `window`, a
// top-level widget not yet shown, and puts the strip above its client area:
// a window that places its controls itself grows by the strip's height and
// every control moves down by as much; a window with a layout gets as much
// more room at the top of it. The window also keeps its normal state
// (caption/normal_state.h). Returns the strip.
QWidget* addOwnCaption(QWidget* window);

// The same where the toolkit draws the title bar itself (Wayland); elsewhere
// the window is left as it is.
void addOwnCaptionWhereNeeded(QWidget* window);
