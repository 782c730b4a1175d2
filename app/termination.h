// Ways a desktop program is really ended besides its close box: SIGTERM at a
// log-out without a session manager, SIGHUP when its terminal closes, SIGINT
// for Ctrl+C. Each is turned into an ordinary event of the event loop.
#pragma once

#include <functional>

class QObject;

// Installs the signal handlers; called first thing, so that a signal that
// comes while the window is being made waits for the event loop. A file size
// limit (SIGXFSZ) no longer ends the program either: a write past it fails
// with EFBIG and is reported like a full disk.
void catchTerminationSignals();

// Runs the application's event loop to its end. A termination signal runs
// `save`, which returns whether the inputs were saved (and tells the user
// itself when they were not), then ends every loop running, a modal box's
// included. The program's status is then 0 if they were saved, 1 if not,
// whatever the code left running asks for.
int runUntilEnded(QObject* context, std::function<bool()> save);
