// The help page through the Windows shell: each refusal of ShellExecute ends
// in the box that tells the user what happened.
#include "help/desktop_opener.h"
#include "help/help.h"
#include "help/hooks.h"
#include "help/shell_refusal.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <windows.h>

class DesktopOpenerWindowsTest : public QObject {
    Q_OBJECT

    // Title and text of every box shown, and how often the opener was over.
    QStringList shown_;
    int ends_ = 0;

private slots:
    void init()
    {
        shown_.clear();
        ends_ = 0;
        help::warner() = [this](const QString& title, const QString& text) { shown_ << title << text; };
        help::openerFinished() = [this] { ++ends_; };
    }

    void reasons_data()
    {
        QTest::addColumn<qint64>("result");
        QTest::addColumn<QString>("reason"); // empty: the page is missing
        QTest::newRow("out of resources") << qint64(0) << "";
        QTest::newRow("file not found") << qint64(ERROR_FILE_NOT_FOUND) << "";
        QTest::newRow("path not found") << qint64(ERROR_PATH_NOT_FOUND) << "";
        QTest::newRow("no association") << qint64(SE_ERR_NOASSOC)
                                        << "aucun programme pour afficher les pages HTML n'a été trouvé";
        QTest::newRow("incomplete association")
            << qint64(SE_ERR_ASSOCINCOMPLETE) << "aucun programme pour afficher les pages HTML n'a été trouvé";
        QTest::newRow("access denied") << qint64(SE_ERR_ACCESSDENIED) << "le fichier a été refusé";
        QTest::newRow("sharing violation") << qint64(SE_ERR_SHARE) << "le programme d'affichage a échoué";
        QTest::newRow("DDE failure") << qint64(SE_ERR_DDEFAIL) << "le programme d'affichage a échoué";
        QTest::newRow("bad executable") << qint64(ERROR_BAD_FORMAT) << "le programme d'affichage a échoué";
    }
    void reasons()
    {
        QFETCH(qint64, result);
        QFETCH(QString, reason);
        QCOMPARE(help::refusalReason(result).value_or(QString()), reason);
    }

    // The real shell: a page of a type that no program shows.
    void pageThatNoProgramShows()
    {
        QTemporaryDir folder;
        QFile page(folder.filePath("profchamp.page-sans-programme"));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.close();
        help::openWithDesktop(folder.path(), page.fileName(), "profchamp.page-sans-programme");
        QCOMPARE(shown_,
            QStringList({"Aide",
                "La page \"profchamp.page-sans-programme\" existe mais n'a pas pu être affichée : aucun programme pour "
                "afficher les pages HTML n'a été trouvé."}));
        QCOMPARE(ends_, 1);
    }

    // The real shell: the page went away after it was looked for.
    void pageGoneMeanwhile()
    {
        QTemporaryDir folder;
        help::openWithDesktop(folder.path(), folder.filePath("profchamp.html"), "profchamp.html");
        QCOMPARE(shown_, QStringList({"Warning", "Le fichier \"profchamp.html\" n'a pas été trouvé"}));
        QCOMPARE(ends_, 1);
    }

    // Beside a Windows executable: the page's folder is found from a drive path.
    void missingPageBesideTheProgram()
    {
        QTemporaryDir folder;
        OuvreDocument(folder.path(), "profchamp.html");
        QCOMPARE(shown_, QStringList({"Warning", "Le fichier \"profchamp.html\" n'a pas été trouvé"}));
    }
};

QTEST_MAIN(DesktopOpenerWindowsTest)
#include "tst_desktop_opener_windows.moc"
