// Windows ends a windowed program through its window (WM_CLOSE, then the
// session's end), which the window handles itself: no signal to catch.
#include "app/termination.h"

#include <QCoreApplication>

void catchTerminationSignals()
{
}

int runUntilEnded(QObject*, std::function<bool()>)
{
    return QCoreApplication::exec();
}
