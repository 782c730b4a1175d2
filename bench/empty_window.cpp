// The yardstick of the start-up and memory benchmarks: an empty window of the
// calculator's client size, in an application set up as app/main.cpp sets its
// own, so that only what our window adds is compared. Built with WITH_TEXT,
// it also shows one line of text in the window's font: the toolkit's font
// set-up, which any window with text pays, is then in the yardstick too.
#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <QWidget>
#ifdef WITH_TEXT
#include <QLabel>
#endif

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QTranslator toolkitTexts;
    if (toolkitTexts.load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        application.installTranslator(&toolkitTexts);
    QWidget window;
    window.setFixedSize(680, 348);
#ifdef WITH_TEXT
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    window.setFont(font);
    QLabel text(QStringLiteral("Profondeur de champ"), &window);
    text.move(10, 10);
#endif
    window.show();
    return application.exec();
}
