// The window's fixed size where the toolkit draws the title bar itself.
#pragma once

class QWidget;

// On Wayland, the toolkit's own title bar offers a maximise button whatever
// the window's flags and size limits; a request to maximise is taken back at
// once, so the button does nothing and keeps its look. Elsewhere nothing
// changes: the window manager draws no such button for a fixed-size window.
void refuseMaximiseOnWayland(QWidget* window);
