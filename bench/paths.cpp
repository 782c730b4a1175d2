// The program's own code that one keystroke in the distance box and one close
// by Fermer run through: bench/paths runs this under callgrind, which collects
// only between the marks, and lists the source files that show up.
#include "window/base.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <valgrind/callgrind.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTemporaryDir folder;
    if (!folder.isValid() || !QDir::setCurrent(folder.path()))
        return 1;
    TBase w;
    w.show();
    application.processEvents();
    w.Distance->setFocus();
    w.Distance->end(false);

    QKeyEvent press(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
    CALLGRIND_TOGGLE_COLLECT;
    QApplication::sendEvent(w.Distance, &press);
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_DUMP_STATS_AT("keystroke");

    CALLGRIND_TOGGLE_COLLECT;
    w.Fermer->click();
    CALLGRIND_TOGGLE_COLLECT;
    CALLGRIND_DUMP_STATS_AT("close");
    return w.isVisible() ? 1 : 0;
}
