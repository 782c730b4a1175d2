// Program entry: the window, in French down to the toolkit's own texts.
#include "app/display_loss.h"
#include "app/standard_streams.h"
#include "app/termination.h"
#include "caption/own_caption.h"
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
    // The toolkit's own title bar on Wayland has a maximise button that acts
    // whatever the window's fixed size: the window brings its own there.
    addOwnCaptionWhereNeeded(&Base);
    Base.show();
    // The display gone (X server or compositor dead): the settings are kept as
    // at the end of a desktop session, and the status says whether they were.
    saveWhenDisplayLost(&Base, [&Base] { return Base.FinDeSession(); });
    // Ended from outside: the settings are kept as at the end of a desktop
    // session; the status says whether they were.
    return runUntilEnded(&Base, [&Base] { return Base.FinDeSession(); });
}
