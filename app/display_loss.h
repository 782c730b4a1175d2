// The display going away under the program: the X server or the Wayland
// compositor dies or stops. The toolkit's platform plugins then end the
// process on the spot (xcb with exit, Wayland with _exit, so no atexit
// handler or destructor runs), after one warning saying why, with a status
// that says nothing of the inputs.
#pragma once

#include <functional>

class QObject;

// From now on and as long as `context` lives, when the toolkit warns that its
// connection to the display is broken, `save` runs once on the GUI thread and
// the program ends there, as after a termination signal: status 0 if `save`
// says the inputs were saved, 1 if not. Installed once the window exists.
void saveWhenDisplayLost(QObject* context, std::function<bool()> save);
