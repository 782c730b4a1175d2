// OuvreDocument: hands the page to the desktop's opener, as an argument; a
// missing page gets the "not found" warning, a page the opener could not show
// a warning that says why.

#include "fake_opener.h"
#include "help/help.h"
#include "help/hooks.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class OpenDocumentTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> tmp_;
    QByteArray savedPath_;
    help::Warner savedWarner_;
    QStringList warnings_; // title, then text, for each warning shown
    int openersOver_ = 0;

    QString pageDir() const { return tmp_->filePath("pages"); }

    QString writePage(const QString& name) const
    {
        QDir().mkpath(pageDir());
        QFile page(pageDir() + "/" + name);
        page.open(QIODevice::WriteOnly);
        return page.fileName();
    }

    void useOnlyOnPath(const QString& dir) { qputenv("PATH", dir.toUtf8()); }
    void putFirstOnPath(const QString& dir) { qputenv("PATH", dir.toUtf8() + ":" + savedPath_); }

    static QString warningFor(const QString& name)
    {
        return QString::fromUtf8("Le fichier \"%1\" n'a pas été trouvé").arg(name);
    }

    static QStringList notShown(const QString& reason)
    {
        return {"Aide",
            QString::fromUtf8("La page \"profchamp.html\" existe mais n'a pas pu être affichée : %1.").arg(reason)};
    }

private slots:
    void init()
    {
        tmp_ = std::make_unique<QTemporaryDir>();
        QVERIFY(tmp_->isValid());
        savedPath_ = qgetenv("PATH");
        savedWarner_ = help::warner();
        warnings_.clear();
        openersOver_ = 0;
        help::warner() = [this](const QString& title, const QString& text) { warnings_ << title << text; };
        help::openerFinished() = [this] { ++openersOver_; };
    }

    void cleanup()
    {
        help::warner() = savedWarner_;
        help::openerFinished() = nullptr;
        qputenv("PATH", savedPath_);
        // Each opener's object goes once it is over, whatever the outcome.
        QTRY_VERIFY_WITH_TIMEOUT(qApp->findChildren<QProcess*>().isEmpty(), 10000);
        tmp_.reset();
    }

    void pathGoesAsOneArgument_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "profchamp.html";
        QTest::newRow("blanks and accents") << QString::fromUtf8("Aide à la mise au point.html");
        QTest::newRow("shell syntax") << "$(touch pris);touch pris `touch pris`|&.html";
        QTest::newRow("quotes") << "l'aide \"complète\".html";
        QTest::newRow("looks like an option") << "--help.html";
        QTest::newRow("glob and newline") << "*\n?.html";
    }

    // The opener gets the page's absolute path as its single argument, runs in
    // the page's directory, and nothing in the name is ever interpreted.
    void pathGoesAsOneArgument()
    {
        QFETCH(QString, name);
        const QString page = writePage(name);
        const FakeOpener opener = FakeOpener::write(tmp_->path(), 0);
        putFirstOnPath(opener.binDir);

        OuvreDocument(pageDir(), name);

        QTRY_COMPARE_WITH_TIMEOUT(openersOver_, 1, 10000);
        const auto call = opener.call();
        QVERIFY(call);
        QCOMPARE(*call, QStringList({QDir(pageDir()).canonicalPath(), page}));
        QCOMPARE(warnings_, QStringList());
        QVERIFY(!QFile::exists(pageDir() + "/pris"));
        QVERIFY(!QFile::exists("pris"));
    }

    void openerOutcome_data()
    {
        QTest::addColumn<int>("exitCode"); // < 0: killed by a signal
        QTest::addColumn<QStringList>("warning");
        const QString failed = QString::fromUtf8("le programme d'affichage a échoué");
        QTest::newRow("opened") << 0 << QStringList{};
        QTest::newRow("bad request") << 1 << notShown(failed);
        QTest::newRow("file refused") << 2 << notShown(QString::fromUtf8("le fichier a été refusé"));
        QTest::newRow("no application for the type")
            << 3 << notShown(QString::fromUtf8("aucun programme pour afficher les pages HTML n'a été trouvé"));
        QTest::newRow("action failed") << 4 << notShown(failed);
        QTest::newRow("killed") << -1 << notShown(failed);
    }

    // A failure of the opener shows one warning that says why, naming the file
    // only; success shows nothing.
    void openerOutcome()
    {
        QFETCH(int, exitCode);
        QFETCH(QStringList, warning);
        writePage("profchamp.html");
        putFirstOnPath(FakeOpener::write(tmp_->path(), exitCode).binDir);

        OuvreDocument(pageDir(), "profchamp.html");

        QTRY_COMPARE_WITH_TIMEOUT(openersOver_, 1, 10000);
        QCOMPARE(warnings_, warning);
    }

    // Without any opener on PATH, the page is there but cannot be shown.
    void noOpener()
    {
        writePage("profchamp.html");
        const QString emptyBin = tmp_->filePath("vide");
        QDir().mkpath(emptyBin);
        useOnlyOnPath(emptyBin);

        OuvreDocument(pageDir(), "profchamp.html");

        QTRY_COMPARE_WITH_TIMEOUT(openersOver_, 1, 10000);
        QCOMPARE(warnings_, notShown("xdg-open est introuvable"));
    }

    void missingPage_data()
    {
        QTest::addColumn<QString>("existing"); // what lies at the page's place
        QTest::newRow("no file") << "";
        QTest::newRow("no directory") << "-";
        QTest::newRow("a folder by that name") << "dossier";
    }

    // A missing page is reported at once, without asking the desktop.
    void missingPage()
    {
        QFETCH(QString, existing);
        const FakeOpener opener = FakeOpener::write(tmp_->path(), 0);
        putFirstOnPath(opener.binDir);
        QString dir = pageDir();
        if (existing == "-")
            dir = tmp_->filePath("absent");
        else if (existing == "dossier")
            QDir().mkpath(pageDir() + "/profchamp.html");
        else
            writePage("autre.html");

        OuvreDocument(dir, "profchamp.html");

        QCOMPARE(warnings_, QStringList({"Warning", warningFor("profchamp.html")}));
        QTest::qWait(200); // room for a wrongly started opener to show itself
        QVERIFY(!opener.call());
        QCOMPARE(openersOver_, 0);
    }

    // The call returns while the opener still runs; its failure is noticed
    // later, from the event loop.
    void doesNotWaitForTheOpener()
    {
        writePage("profchamp.html");
        const FakeOpener opener = FakeOpener::write(tmp_->path(), 4, true);
        putFirstOnPath(opener.binDir);

        OuvreDocument(pageDir(), "profchamp.html");

        QTRY_VERIFY_WITH_TIMEOUT(opener.call().has_value(), 10000);
        QTest::qWait(100);
        QVERIFY(!QFile::exists(opener.doneFile));
        QCOMPARE(warnings_, QStringList());
        QCOMPARE(openersOver_, 0);

        opener.release();
        QTRY_COMPARE_WITH_TIMEOUT(openersOver_, 1, 10000);
        QCOMPARE(warnings_, notShown(QString::fromUtf8("le programme d'affichage a échoué")));
    }
};

QTEST_MAIN(OpenDocumentTest)
#include "tst_open_document.moc"
