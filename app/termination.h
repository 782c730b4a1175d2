// Ways a desktop program is really ended besides its close box: SIGTERM at a
// log-out without a session manager, SIGHUP when its terminal closes, SIGINT
// for Ctrl+C. Each is turned into an ordinary event of the event loop.
#pragma once

#include <functional>

class QObject;

// Installs the signal handlers; called first thing, so that a signal that
// comes while the window is being made waits for the event loop.
void catchTerminationSignals();

// From the event loop on, `work` runs once for each such signal, as long as
// `context` lives.
void onTerminationSignal(QObject* context, std::function<void()> work);
