// The settings file through a window: what a close writes, what a creation
// makes of what it restores, and that a failed write leaves the previous file
// whole. What each line means is tst_stored_inputs' table.
#include "settings_file/system_reason_posix.h"
#include "tests/support/default_settings.h"
#include "tests/support/locale.h"
#include "tests/support/report.h"
#include "tests/support/working_folder.h"
#include "window/base.h"
#include "window/stored_controls.h"

#include "numbers/numbers.h"

#include <QFile>
#include <QProcess>
#include <QTest>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

namespace {

const QString kFile = QStringLiteral("UserCfg.txt");

QByteArray fileBytes()
{
    QFile file(kFile);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QByteArray& bytes)
{
    QFile file(kFile);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

class TestSettings : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        pinLocale();
        directory_ = std::make_unique<InTemporaryDirectory>();
        QVERIFY(directory_->isValid());
    }
    void cleanup() { directory_.reset(); }

    void linesMatchTheirControls();
    void firstRunWritesTheDefaults();
    void everyInputSurvivesARestart();
    void restoring_data();
    void restoring();
    void failedWriteKeepsThePreviousFile_data();
    void failedWriteKeepsThePreviousFile();
    void readOnlyDirectory();
    void sessionEndWritesTheSettings();
    void systemReasonInTheLocalesEncoding_data();
    void systemReasonInTheLocalesEncoding();

private:
    std::unique_ptr<InTemporaryDirectory> directory_;
};

// Each line's kind and limit are those of the control the window gives it: a
// list of as many entries, the radio group of as many modes, a box that holds
// as long a text. Otherwise an index would be judged against the wrong list,
// or a text restored whole would come back cut.
void TestSettings::linesMatchTheirControls()
{
    TBase w;
    const auto controls = storedControls(w);
    for (int line = 0; line < settings_file::kLines; ++line) {
        const settings_file::Line& stored = settings_file::kLineTable[line];
        const StoredControl& control = controls[std::size_t(line)];
        int limit = -1;
        switch (stored.kind) {
        case settings_file::Kind::ListEntry:
            if (TComboBox* const* list = std::get_if<TComboBox*>(&control))
                limit = (*list)->count();
            break;
        case settings_file::Kind::CircleMode:
            if (TRadioGroup* const* modes = std::get_if<TRadioGroup*>(&control))
                limit = (*modes)->count();
            break;
        case settings_file::Kind::BoxText:
            if (TEdit* const* box = std::get_if<TEdit*>(&control))
                limit = (*box)->maxLength();
            break;
        }
        QVERIFY2(limit == stored.limit, stored.name);
    }
}

void TestSettings::firstRunWritesTheDefaults()
{
    QVERIFY(!QFile::exists(kFile));
    TBase w;
    QVERIFY(w.FormClose(&w));
    QCOMPARE(fileBytes(), kDefaultSettingsFile);
}

void TestSettings::everyInputSurvivesARestart()
{
    {
        TBase w;
        w.Format->select(12);
        w.Focale->select(21);
        w.Ouverture->select(0);
        // Texts are stored as the boxes hold them, numbers or not.
        w.FocDiff->setText("42.5");
        w.FrmH->setText("abc");
        w.FrmV->setText(QStringLiteral("6,6 µm"));
        w.CConf->setText("0,03");
        w.Distance->setText("  7 ");
        w.CalculCoC->setItemIndex(2);
        w.TaillePhS->setText("0.0043");
        w.CoeffPhS->setText("");
        QVERIFY(w.FormClose(&w));
    }
    QCOMPARE(fileBytes(),
        QByteArray("12\r\n21\r\n0\r\n42.5\r\nabc\r\n6,6 \xc2\xb5m\r\n0,03\r\n  7 \r\n2\r\n0.0043\r\n\r\n"));
    TBase again;
    QCOMPARE(inputs(again),
        (QStringList{"12", "21", "0", "42.5", "abc", QStringLiteral("6,6 µm"), "0,03", "  7 ", "2", "0.0043", ""}));
}

void TestSettings::restoring_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("expected");
    // Before restoring, the window holds format 6 and empty boxes; the defaults
    // are format 8, focal 11, aperture 5, distance 10, mode 0, coefficient 1.5.
    const QByteArray full = "12\r\n21\r\n0\r\n42\r\n36\r\n24\r\n0.02\r\n3\r\n2\r\n0.005\r\n2\r\n";
    const QStringList fullInputs{"12", "21", "0", "42", "36", "24", "0.02", "3", "2", "0.005", "2"};
    QTest::newRow("CR LF") << full << fullInputs;
    QTest::newRow("mode -1 selects no mode") << QByteArray("8\r\n11\r\n5\r\n\r\n\r\n\r\n\r\n10\r\n-1\r\n\r\n1.5\r\n")
                                             << QStringList{"8", "11", "5", "", "", "", "", "10", "-1", "", "1.5"};
    // An index outside a list, -1 included, gives it its default entry (not the
    // 6,6 x 8,8 mm and 18 mm the window is built with); the other lines stay.
    QTest::newRow("format index 99 takes 24 x 36") << QByteArray("99\r\n21\r\n0\r\n\r\n\r\n\r\n\r\n3\r\n1\r\n\r\n2\r\n")
                                                   << QStringList{"8", "21", "0", "", "", "", "", "3", "1", "", "2"};
    QTest::newRow("indexes -1 and 11 take the defaults")
        << QByteArray("-1\r\n-1\r\n11\r\n\r\n\r\n\r\n\r\n3\r\n1\r\n\r\n2\r\n")
        << QStringList{"8", "11", "5", "", "", "", "", "3", "1", "", "2"};
    QTest::newRow("index past the focal list takes 50 mm")
        << QByteArray("0\r\n22\r\n10\r\n\r\n\r\n\r\n\r\n3\r\n1\r\n\r\n2\r\n")
        << QStringList{"0", "11", "10", "", "", "", "", "3", "1", "", "2"};
    // Failures: the defaults apply over whatever the earlier lines restored.
    QTest::newRow("no file") << QByteArray() << kDefaultInputs;
    QTest::newRow("ends after line 7") << QByteArray("12\r\n21\r\n0\r\n42\r\n36\r\n24\r\n0.02\r\n")
                                       << QStringList{"8", "11", "5", "42", "36", "24", "0.02", "10", "0", "", "1.5"};
    QTest::newRow("mode 5 fails at line 9")
        << QByteArray("12\r\n21\r\n0\r\n42\r\n36\r\n24\r\n0.02\r\n3\r\n5\r\n0.005\r\n2\r\n")
        << QStringList{"8", "11", "5", "42", "36", "24", "0.02", "10", "0", "", "1.5"};
    QTest::newRow("unreadable index") << QByteArray(
        "12\r\nabc\r\n0\r\n42\r\n36\r\n24\r\n0.02\r\n3\r\n2\r\n0.005\r\n2\r\n")
                                      << kDefaultInputs;
}

void TestSettings::restoring()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, expected);
    if (!file.isEmpty())
        writeFile(file);
    TBase w;
    QCOMPARE(inputs(w), expected);
}

void TestSettings::failedWriteKeepsThePreviousFile_data()
{
    QTest::addColumn<bool>("sizeLimit");
    // A file-size limit makes write() stop short, as a full disk does.
    QTest::newRow("short write") << true;
    // The working directory the program started in, deleted: it takes no new
    // file, and no other folder has its name.
    QTest::newRow("directory gone") << false;
}

void TestSettings::failedWriteKeepsThePreviousFile()
{
    QFETCH(bool, sizeLimit);
    const QByteArray previous = "8\r\n11\r\n5\r\n\r\n\r\n\r\n\r\n25\r\n0\r\n\r\n1.5\r\n";
    writeFile(previous);
    QTemporaryDir gone;
    if (!sizeLimit)
        QDir::setCurrent(gone.path());
    TBase w;
    w.Distance->setText("a distance long enough to pass the size limit");

    rlimit saved{};
    if (sizeLimit) {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit small = saved;
        small.rlim_cur = 16;
        setrlimit(RLIMIT_FSIZE, &small);
    } else {
        gone.remove();
    }

    Report report;
    answerNextReport(report, QStringLiteral("Continuer"));
    const bool closed = w.FormClose(&w);
    const QString message = report.text;
    if (sizeLimit)
        setrlimit(RLIMIT_FSIZE, &saved);
    else
        directory_ = std::make_unique<InTemporaryDirectory>(); // back to a usable directory

    QVERIFY(!closed);
    QVERIFY2(message.contains(kFile), qPrintable(message));
    // The window goes on with points, as before the attempt.
    QCOMPARE(numbers::decimalSeparator(), '.');
    if (sizeLimit) {
        QCOMPARE(fileBytes(), previous);
        QCOMPARE(QDir().entryList(QDir::Files | QDir::Hidden), QStringList{kFile}); // no leftover
    }
}

// A folder that takes no new file, with no settings file to rewrite in place.
// Root writes into read-only folders: run as root, this test program runs the
// case again as nobody, and passes only when it passed there.
void TestSettings::readOnlyDirectory()
{
    if (::geteuid() == 0) {
        QProcess asNobody;
        asNobody.setProcessChannelMode(QProcess::MergedChannels);
        asNobody.setWorkingDirectory(QStringLiteral("/"));
        asNobody.start(QStringLiteral("setpriv"),
            {"--reuid=65534", "--regid=65534", "--clear-groups", QCoreApplication::applicationFilePath(),
                "readOnlyDirectory"});
        QVERIFY2(asNobody.waitForFinished(60000), qPrintable(asNobody.errorString()));
        const QString output = QString::fromLocal8Bit(asNobody.readAll());
        QVERIFY2(asNobody.exitStatus() == QProcess::NormalExit && asNobody.exitCode() == 0, qPrintable(output));
        QVERIFY2(output.contains(QStringLiteral("PASS   : TestSettings::readOnlyDirectory()")), qPrintable(output));
        return;
    }
    QFile::setPermissions(".", QFile::ReadOwner | QFile::ExeOwner);
    TBase w;
    Report report;
    answerNextReport(report, QStringLiteral("Continuer"));
    const bool closed = w.FormClose(&w);
    const QString message = report.text;
    QFile::setPermissions(".", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(!closed);
    QVERIFY(message.contains(kFile));
    QVERIFY(!QFile::exists(kFile));
}

void TestSettings::sessionEndWritesTheSettings()
{
    TBase w;
    w.Distance->setText("4.2");
    w.FinDeSession();
    QVERIFY(fileBytes().contains("\r\n4.2\r\n"));
    // The session goes on with points: nothing of the closing sequence ran.
    QCOMPARE(numbers::decimalSeparator(), '.');
    QVERIFY(w.FormClose(&w));
}

void TestSettings::systemReasonInTheLocalesEncoding_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("UTF-8") << "fr_FR.UTF-8";
    QTest::newRow("ISO-8859-1") << "fr_FR";
    QTest::newRow("ISO-8859-15") << "fr_FR@euro";
}

void TestSettings::systemReasonInTheLocalesEncoding()
{
    QFETCH(QString, locale);
    if (!std::setlocale(LC_ALL, locale.toLatin1().constData()))
        QSKIP(qPrintable(QStringLiteral("no locale %1 here").arg(locale)));
    const QString reason = systemReason(EACCES);
    std::setlocale(LC_ALL, "C.UTF-8");
    if (reason == QStringLiteral("Permission denied"))
        QSKIP("the C library's French messages are not installed");
    QCOMPARE(reason, QStringLiteral("Permission non accordée"));
}

QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
