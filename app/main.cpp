// Program entry: the window, in French down to the toolkit's own texts.
#include "window/base.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // Task bars match the window with the installed menu entry, and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("profchamp"));
    QTranslator toolkitTexts;
    if (toolkitTexts.load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        application.installTranslator(&toolkitTexts);
    TBase Base;
    Base.show();
    return application.exec();
}
