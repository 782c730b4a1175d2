// OuvreAide, seen from a real executable: the page follows the executable's
// own name and place, whatever it is called or linked as.

#include "fake_opener.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Starts a copied probe executable as a child process and checks which help page it hands to a
// fake opener, or which page name it prints when it finds none. A test first lays out its files
// under one temporary folder: the probe, a link to it if wanted, the page and the opener. Only
// then does it start the probe, since the probe looks for the page and the opener while it runs.
// The verdict comes from the child's exit code and output, together with the call the opener
// recorded.
class OpenHelpTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> tmp_;

    // An exit code of -1 stands for a child that crashed or was killed. The two outputs stay apart
    // because standard output is compared whole, while standard error is only searched for one
    // message.
    struct Run {
        int exitCode = -1;
        QString out, err;
    };

    // Runs `exe` from an unrelated working directory, with `bin` first on PATH.
    Run run(const QString& exe, const QString& bin, const QStringList& args = {})
    {
        // The last row of pageFollowsTheExecutable_data puts its page in this same folder, so the
        // two names must change together or that row proves nothing.
        const QString elsewhere = tmp_->filePath("ailleurs");
        QDir().mkpath(elsewhere);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PATH", bin + ":" + env.value("PATH"));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(elsewhere);
        p.start(exe, args);
        // A child still busy after 30 seconds is killed, and the second wait collects it so that
        // the QProcess is not destroyed with a running child.
        if (!p.waitForFinished(30000)) {
            p.kill();
            p.waitForFinished();
        }
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }

    QString installProbe(const QString& relPath)
    {
        const QString path = tmp_->filePath(relPath);
        QDir().mkpath(QFileInfo(path).path());
        // QFile::copy does not overwrite, so a second probe at the same place gives an empty path,
        // which callers can test for.
        if (!QFile::copy(HELP_PROBE, path))
            return {};
        return path;
    }

    void touch(const QString& relPath)
    {
        QDir().mkpath(QFileInfo(tmp_->filePath(relPath)).path());
        QFile(tmp_->filePath(relPath)).open(QIODevice::WriteOnly);
    }

private slots:
    // Qt Test calls this before each data row too. Several rows copy the probe to lib/calcul,
    // which works only in a fresh folder.
    void init()
    {
        tmp_ = std::make_unique<QTemporaryDir>();
        QVERIFY(tmp_->isValid());
    }
    void cleanup() { tmp_.reset(); }

    // A row whose page equals expected must open that page. In the others expected is the bare
    // file name quoted by the warning, without its folder.
    void pageFollowsTheExecutable_data()
    {
        QTest::addColumn<QString>("exe");      // where the probe is copied
        QTest::addColumn<QString>("link");     // started through this link, if any
        QTest::addColumn<QString>("page");     // the page created, if any
        QTest::addColumn<QString>("expected"); // opened page, or missing name

        QTest::newRow("own name") << "lib/profchamp"
                                  << ""
                                  << "lib/profchamp.html"
                                  << "lib/profchamp.html";
        QTest::newRow("renamed with extension") << "lib/calcul.bin"
                                                << ""
                                                << "lib/calcul.html"
                                                << "lib/calcul.html";
        // The dot in the folder name must not be taken for the start of an extension.
        QTest::newRow("blanks and dotted folder") << "Mes outils.d/pdc v2"
                                                  << ""
                                                  << "Mes outils.d/pdc v2.html"
                                                  << "Mes outils.d/pdc v2.html";
        // The page sits beside the real file, so the probe has to resolve the link before it
        // looks.
        QTest::newRow("through a link") << "lib/profchamp/profchamp"
                                        << "bin/profchamp"
                                        << "lib/profchamp/profchamp.html"
                                        << "lib/profchamp/profchamp.html";
        QTest::newRow("missing") << "lib/calcul"
                                 << ""
                                 << ""
                                 << "calcul.html";
        QTest::newRow("old name only") << "lib/calcul"
                                       << ""
                                       << "lib/profchamp.html"
                                       << "calcul.html";
        // Neither the link's folder nor its name counts: bin/lien.html exists, yet the warning
        // names vrai.html, after the link's target.
        QTest::newRow("beside the link only") << "lib/vrai"
                                              << "bin/lien"
                                              << "bin/lien.html"
                                              << "vrai.html";
        QTest::newRow("in the working directory only") << "lib/calcul"
                                                       << ""
                                                       << "ailleurs/calcul.html"
                                                       << "calcul.html";
    }

    void pageFollowsTheExecutable()
    {
        QFETCH(QString, exe);
        QFETCH(QString, link);
        QFETCH(QString, page);
        QFETCH(QString, expected);
        const QString real = installProbe(exe);
        QVERIFY(!real.isEmpty());
        QString started = real;
        if (!link.isEmpty()) {
            started = tmp_->filePath(link);
            QDir().mkpath(QFileInfo(started).path());
            // The link holds a relative target such as ../lib/vrai, which is resolved from the
            // link's own folder and not from the child's working directory.
            QVERIFY(QFile::link(QFileInfo(started).dir().relativeFilePath(real), started));
        }
        if (!page.isEmpty())
            touch(page);
        const FakeOpener opener = FakeOpener::write(tmp_->path(), 0);

        const Run r = run(started, opener.binDir);

        QCOMPARE(r.exitCode, 0);
        if (page == expected) {
            const QString opened = tmp_->filePath(expected);
            QCOMPARE(r.out, QString());
            QCOMPARE(opener.call(), QStringList({QFileInfo(opened).canonicalPath(), opened}));
        } else {
            QCOMPARE(r.out, QString::fromUtf8("Warning\tLe fichier \"%1\" n'a pas été trouvé\n").arg(expected));
            QVERIFY(!opener.call());
        }
    }

    // A viewer may keep its opener busy after the calculator has quit: the
    // opener must be left running, not killed on the way out.
    void quittingLeavesTheOpenerRunning()
    {
        const QString exe = installProbe("lib/profchamp");
        touch("lib/profchamp.html");
        const FakeOpener opener = FakeOpener::write(tmp_->path(), 0, true);

        const Run r = run(exe, opener.binDir, {"--quitte"});

        QCOMPARE(r.exitCode, 0);
        // QProcess prints this text when it is destroyed with its child still running, and it then
        // kills that child.
        QVERIFY2(!r.err.contains("Destroyed while process"), qPrintable(r.err));
        // The probe does not wait for the opener, so the recorded call may turn up only after the
        // probe has exited.
        QTRY_VERIFY_WITH_TIMEOUT(opener.call().has_value(), 10000);
        opener.release();
        // The done file appearing after the release shows that the opener outlived the probe.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(opener.doneFile), 10000);
    }
};

QTEST_GUILESS_MAIN(OpenHelpTest)
#include "tst_open_help.moc"
