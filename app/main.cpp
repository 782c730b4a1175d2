// Program entry: the window, in French down to the toolkit's own texts.
#include "app/display_loss.h"
#include "app/standard_streams.h"
#include "app/termination.h"
#include "window/base.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

int main(int argc, char* argv[])
{
    openClosedStandardStreams();
    catchTerminationSignals();
    QApplication application(argc, argv);
    // Task bars match the window with the installed menu entry, and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("profchamp"));
    QTranslator toolkitTexts;
    // A static build carries them inside; a shared one finds Qt's installed ones.
    if (toolkitTexts.load(QStringLiteral("qtbase_fr"), QStringLiteral(":/translations"))
        || toolkitTexts.load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        application.installTranslator(&toolkitTexts);
    TBase Base;
    Base.show();
    // The display gone (X server or compositor dead): the settings are kept as
    // at the end of a desktop session, before the toolkit ends the program.
    saveWhenDisplayLost(&Base, [&Base] { Base.FinDeSession(); });
    // Ended from outside: the settings are kept as at the end of a desktop
    // session, and the program quits normally.
    return runUntilEnded(&Base, [&Base] { Base.FinDeSession(); });
}
