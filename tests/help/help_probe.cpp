// Stands in for the calculator pressing "Aide" once: copied or linked under
// other names by the tests. Prints each warning as "title<TAB>text" and ends
// when the opener is over, or right away with --quitte.

#include "help/help.h"
#include "help/hooks.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const auto quitSoon = [&app] { QTimer::singleShot(0, &app, &QCoreApplication::quit); };

    help::warner() = [&](const QString& title, const QString& text) {
        std::printf("%s\t%s\n", qPrintable(title), text.toUtf8().constData());
        std::fflush(stdout);
        quitSoon();
    };
    help::openerFinished() = quitSoon;

    OuvreAide();
    if (app.arguments().contains("--quitte"))
        quitSoon();
    QTimer::singleShot(20000, &app, [] { std::exit(2); }); // never hang a test
    return app.exec();
}
