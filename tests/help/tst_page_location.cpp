// helpPageOf: where the page of an executable is looked for.

#include "help/page_location.h"

#include <QtTest>

// Gives helpPageOf one executable path per row and compares the folder and the file name it
// returns. Only the text of the path matters, so none of these files has to exist. The rows pin
// where the path is split and which part of the name gives way to .html.
class PageLocationTest : public QObject {
    Q_OBJECT

private slots:
    void directoryAndName_data()
    {
        QTest::addColumn<QString>("exe");
        QTest::addColumn<QString>("directory");
        QTest::addColumn<QString>("file");
        QTest::newRow("no extension") << "/usr/lib/profchamp/profchamp"
                                      << "/usr/lib/profchamp"
                                      << "profchamp.html";
        QTest::newRow("extension replaced") << "/opt/outils/pdc.exe"
                                            << "/opt/outils"
                                            << "pdc.html";
        // Only .gz is replaced; .tar stays as part of the name.
        QTest::newRow("last extension only") << "/opt/pdc.tar.gz"
                                             << "/opt"
                                             << "pdc.tar.html";
        QTest::newRow("dotted directory") << "/opt/app.d/pdc"
                                          << "/opt/app.d"
                                          << "pdc.html";
        // The root keeps its slash, because an empty folder would mean a path without any
        // directory, as in the last row.
        QTest::newRow("root") << "/pdc"
                              << "/"
                              << "pdc.html";
        // Both slashes between folder and name are dropped, not just the last one.
        QTest::newRow("doubled separator") << "/opt//pdc"
                                           << "/opt"
                                           << "pdc.html";
        // A leading dot belongs to the name. Taken as the start of an extension, it would leave
        // just .html.
        QTest::newRow("hidden file") << "/opt/.pdc"
                                     << "/opt"
                                     << ".pdc.html";
        // An empty extension is removed with its dot, so the result is not pdc..html.
        QTest::newRow("trailing dot") << "/opt/pdc."
                                      << "/opt"
                                      << "pdc.html";
        QTest::newRow("blanks and accents") << QString::fromUtf8("/home/zoé/Mes outils/calcul v2")
                                            << QString::fromUtf8("/home/zoé/Mes outils") << "calcul v2.html";
        QTest::newRow("Windows folder") << "C:/Outils/pdc.exe"
                                        << "C:/Outils"
                                        << "pdc.html";
        // The slash stays here as well, since on Windows C: alone means the current folder of that
        // drive.
        QTest::newRow("Windows drive root") << "C:/pdc.exe"
                                            << "C:/"
                                            << "pdc.html";
        QTest::newRow("no directory") << "pdc.exe"
                                      << ""
                                      << "pdc.html";
    }

    void directoryAndName()
    {
        QFETCH(QString, exe);
        QFETCH(QString, directory);
        QFETCH(QString, file);
        const PageLocation page = helpPageOf(exe);
        QCOMPARE(page.directory, directory);
        QCOMPARE(page.file, file);
    }
};

QTEST_APPLESS_MAIN(PageLocationTest)
#include "tst_page_location.moc"
