// Whatever is found under the name UserCfg.txt: the window still opens at
// once, and closing never destroys what is not ours; saving respects links,
// permissions and folders that take no new file.
#include "../window/fixture.h"
#include "window/base.h"
#include "window/settings_file.h"

#include <QFile>
#include <QProcess>
#include <QTest>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kFile = QStringLiteral("UserCfg.txt");
const QString kBackup = QStringLiteral("UserCfg.txt.bak");
const QStringList kDefaults{"8", "11", "5", "", "", "", "", "10", "0", "", "1.5"};
const QByteArray kDefaultFile = "8\r\n11\r\n5\r\n\r\n\r\n\r\n\r\n10\r\n0\r\n\r\n1.5\r\n";
const QByteArray kOwnFile = "12\r\n21\r\n0\r\n42\r\n36\r\n24\r\n0.02\r\n3\r\n2\r\n0.005\r\n2\r\n";
const QStringList kOwnInputs{"12", "21", "0", "42", "36", "24", "0.02", "3", "2", "0.005", "2"};

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

bool isLink(const QString& path)
{
    struct stat status;
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISLNK(status.st_mode);
}

ino_t inodeOf(const QString& path)
{
    struct stat status;
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

// What lies under the name at start. Returns the bytes a backup must hold.
QByteArray lay(const QString& kind)
{
    const QByteArray otherProgram = "[Network]\nuser=alice\ntoken=s3cr3t\nretries=3\n\n[Proxy]\nhost=\nport=8080\n";
    if (kind == "FIFO") {
        ::mkfifo(kFile.toUtf8().constData(), 0644);
    } else if (kind == "link to /dev/zero") {
        QFile::link(QStringLiteral("/dev/zero"), kFile);
    } else if (kind == "folder") {
        QDir().mkdir(kFile);
    } else if (kind == "over 1 MiB") {
        // Eleven good lines, then more than a settings file ever holds.
        const QByteArray big = kOwnFile + QByteArray(1 << 20, 'x');
        write(kFile, big);
        return big;
    } else if (kind == "another program's file") {
        write(kFile, otherProgram);
        return otherProgram;
    } else if (kind == "extra lines") {
        write(kFile, kOwnFile + "notes\r\n");
        return kOwnFile + "notes\r\n";
    } else if (kind == "bytes that are not UTF-8") {
        const QByteArray latin1 = QByteArray(kOwnFile).replace("42\r\n", "4\xb5\r\n");
        write(kFile, latin1);
        return latin1;
    } else if (kind == "link to our file") {
        QDir().mkdir("ailleurs");
        write("ailleurs/reglages", kOwnFile);
        QFile::link(QStringLiteral("ailleurs/reglages"), kFile);
    } else if (kind == "link to another program's file") {
        QDir().mkdir("ailleurs");
        write("ailleurs/reglages", otherProgram);
        QFile::link(QStringLiteral("ailleurs/reglages"), kFile);
        return otherProgram;
    } else if (kind == "our file") {
        write(kFile, kOwnFile);
    }
    return {};
}

} // namespace

class ForeignFilesTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        pinLocale();
        directory_ = std::make_unique<InTemporaryDirectory>();
        QVERIFY(directory_->isValid());
    }
    void cleanup() { directory_.reset(); }

    void foundAtStart_data();
    void foundAtStart();
    void backupReplacesAnOlderOne();
    void staleTemporariesGo();
    void asAnotherUser_data();
    void asAnotherUser();

private:
    std::unique_ptr<InTemporaryDirectory> directory_;
};

void ForeignFilesTest::foundAtStart_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("restored");
    QTest::addColumn<bool>("written"); // closing writes the settings
    // Neither a regular file nor a link to one: never waited on nor read, and
    // closing writes nothing and says so.
    QTest::newRow("FIFO") << "FIFO" << kDefaults << false;
    QTest::newRow("link to /dev/zero") << "link to /dev/zero" << kDefaults << false;
    QTest::newRow("folder") << "folder" << kDefaults << false;
    // Somebody's data, not restored in full: kept as UserCfg.txt.bak first.
    QTest::newRow("over 1 MiB") << "over 1 MiB" << kDefaults << true;
    QTest::newRow("another program's file") << "another program's file" << kDefaults << true;
    QTest::newRow("extra lines") << "extra lines" << kOwnInputs << true;
    QTest::newRow("bytes that are not UTF-8")
        << "bytes that are not UTF-8" << QStringList(kOwnInputs).replaceInStrings("42", "4\uFFFD") << true;
    QTest::newRow("link to another program's file") << "link to another program's file" << kDefaults << true;
    // Ours: restored, replaced, nothing kept aside.
    QTest::newRow("our file") << "our file" << kOwnInputs << true;
    QTest::newRow("link to our file") << "link to our file" << kOwnInputs << true;
}

void ForeignFilesTest::foundAtStart()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, restored);
    QFETCH(bool, written);
    const QByteArray kept = lay(kind);

    TBase w;
    QCOMPARE(inputs(w), restored);
    const QStringList expectedInputs = inputs(w);
    Report report;
    if (!written)
        answerNextReport(report, QStringLiteral("Continuer"));
    QCOMPARE(w.FormClose(&w), written);

    if (!written) {
        QVERIFY2(report.text.contains(kFile), qPrintable(report.text));
        QVERIFY2(report.text.contains(QStringLiteral("fichier ordinaire")), qPrintable(report.text));
        // Nothing else appeared: no copy, no temporary.
        QCOMPARE(QDir().entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot), QStringList{kFile});
        if (kind == "link to /dev/zero")
            QVERIFY(isLink(kFile));
        return;
    }
    QCOMPARE(bytesOf(kFile), settings_file::contentOf(expectedInputs));
    if (kept.isEmpty())
        QVERIFY(!QFile::exists(kBackup));
    else
        QCOMPARE(bytesOf(kBackup), kept);
    // A link stays a link: the file it names takes the new content.
    if (kind.startsWith("link"))
        QVERIFY(isLink(kFile));
    // Once written, the file is ours: a second write keeps no copy of it.
    if (!kept.isEmpty()) {
        TBase again;
        QVERIFY(again.FormClose(&again));
        QCOMPARE(bytesOf(kBackup), kept);
    }
}

void ForeignFilesTest::backupReplacesAnOlderOne()
{
    write(kBackup, "older copy");
    write(kFile, "not\nours\n");
    TBase w;
    QVERIFY(w.FormClose(&w));
    QCOMPARE(bytesOf(kBackup), QByteArray("not\nours\n"));
    QCOMPARE(bytesOf(kFile), kDefaultFile);
}

void ForeignFilesTest::staleTemporariesGo()
{
    write(kFile, kOwnFile);
    // Only what an interrupted writer of this user leaves: UserCfg.txt and six
    // letters or digits, a regular file.
    write("UserCfg.txt.Ab12Cd", "cut");
    write("UserCfg.txt.bak", "kept");
    write("UserCfg.txt.Ab12C", "kept");
    write("UserCfg.txt.Ab-2Cd", "kept");
    write("UserCfg.txt.Ab12Cde", "kept");
    write("AutreCfg.txt.Ab12Cd", "kept");
    QDir().mkdir("UserCfg.txt.Dd00Dd");
    write("cible", "kept");
    QFile::link(QStringLiteral("cible"), QStringLiteral("UserCfg.txt.Zz99Yy"));
    const bool root = ::geteuid() == 0;
    if (root) {
        write("UserCfg.txt.Nn11Nn", "kept");
        QVERIFY(::chown("UserCfg.txt.Nn11Nn", 65534, 65534) == 0);
    }

    TBase w;
    QVERIFY(w.FormClose(&w));

    QStringList expected{"AutreCfg.txt.Ab12Cd", "UserCfg.txt", "UserCfg.txt.Ab-2Cd", "UserCfg.txt.Ab12C",
        "UserCfg.txt.Ab12Cde", "UserCfg.txt.Dd00Dd", "UserCfg.txt.Zz99Yy", "UserCfg.txt.bak", "cible"};
    if (root)
        expected << "UserCfg.txt.Nn11Nn";
    expected.sort();
    QCOMPARE(QDir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name), expected);
    QCOMPARE(bytesOf("cible"), QByteArray("kept"));
}

void ForeignFilesTest::asAnotherUser_data()
{
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<bool>("folderOurs"); // else root's
    QTest::addColumn<int>("fileMode");
    QTest::addColumn<bool>("fileOurs");
    QTest::addColumn<QString>("sizeLimit");
    QTest::addColumn<QString>("error"); // empty: the write succeeds
    QTest::addColumn<bool>("inPlace");
    // Replacing a file the user may not write would be writing it after all.
    QTest::newRow("file not writable") << 0755 << true << 0444 << true << ""
                                       << "Permission denied" << false;
    QTest::newRow("usual folder and file") << 0755 << true << 0644 << true << ""
                                           << "" << false;
    // The folder takes no new file, the file itself may be written.
    QTest::newRow("shared folder") << 0755 << false << 0644 << true << ""
                                   << "" << true;
    QTest::newRow("sticky folder of another owner") << 01777 << false << 0666 << false << ""
                                                    << "" << true;
    // The rewrite fails half way: the old content goes back.
    QTest::newRow("rewrite in place fails") << 0755 << false << 0644 << true << "12"
                                            << "File too large" << true;
}

// The writer runs as nobody: root may write anything anywhere.
void ForeignFilesTest::asAnotherUser()
{
    QFETCH(int, folderMode);
    QFETCH(bool, folderOurs);
    QFETCH(int, fileMode);
    QFETCH(bool, fileOurs);
    QFETCH(QString, sizeLimit);
    QFETCH(QString, error);
    QFETCH(bool, inPlace);
    if (::geteuid() != 0)
        QSKIP("needs root, to run the writer as nobody with setpriv");
    const uid_t nobody = 65534;

    // Reachable by nobody: the temporary folder itself is private.
    QVERIFY(::chmod(".", 0755) == 0);
    QVERIFY(QDir().mkdir("dossier"));
    const QString file = QStringLiteral("dossier/UserCfg.txt");
    const QByteArray old = "old\r\n";
    write(file, old);
    QVERIFY(::chmod(QFile::encodeName(file).constData(), static_cast<mode_t>(fileMode)) == 0);
    if (fileOurs)
        QVERIFY(::chown(QFile::encodeName(file).constData(), nobody, nobody) == 0);
    QVERIFY(::chmod("dossier", static_cast<mode_t>(folderMode)) == 0);
    if (folderOurs)
        QVERIFY(::chown("dossier", nobody, nobody) == 0);
    const ino_t before = inodeOf(file);

    QProcess writer;
    QStringList arguments{"--reuid=nobody", "--regid=nogroup", "--clear-groups", QStringLiteral(WRITE_SETTINGS),
        QDir::current().filePath("dossier"), "the new content\r\n"};
    if (!sizeLimit.isEmpty())
        arguments << sizeLimit;
    writer.start(QStringLiteral("setpriv"), arguments);
    QVERIFY(writer.waitForFinished(30000));
    const QString message = QString::fromUtf8(writer.readAllStandardError());

    if (error.isEmpty()) {
        QVERIFY2(writer.exitCode() == 0, qPrintable(message));
        QCOMPARE(bytesOf(file), QByteArray("the new content\r\n"));
    } else {
        QCOMPARE(writer.exitCode(), 1);
        QVERIFY2(message.contains(error) && message.contains(kFile), qPrintable(message));
        QCOMPARE(bytesOf(file), old);
    }
    QCOMPARE(inodeOf(file) == before, inPlace || !error.isEmpty());
    QCOMPARE(QDir("dossier").entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{kFile});
}

QTEST_MAIN(ForeignFilesTest)
#include "tst_foreign_files.moc"
