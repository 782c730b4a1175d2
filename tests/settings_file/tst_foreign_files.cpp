// Whatever is found under the name UserCfg.txt: the window still opens at
// once, and closing never destroys what is not ours; saving respects links,
// permissions and folders that take no new file.
#include "tests/support/default_settings.h"
#include "tests/support/locale.h"
#include "tests/support/report.h"
#include "tests/support/working_folder.h"
#include "window/base.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <memory>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>

namespace {

const QString kFile = QStringLiteral("UserCfg.txt");
const QString kBackup = QStringLiteral("UserCfg.txt.bak");
const QByteArray kOwnFile = "12\r\n21\r\n0\r\n42\r\n36\r\n24\r\n0.02\r\n3\r\n2\r\n0.005\r\n2\r\n";
const QStringList kOwnInputs{"12", "21", "0", "42", "36", "24", "0.02", "3", "2", "0.005", "2"};
// kOwnFile once the distance 4.2 is typed.
const QByteArray kOwnFileAt4_2 = "12\r\n21\r\n0\r\n42\r\n36\r\n24\r\n0.02\r\n4.2\r\n2\r\n0.005\r\n2\r\n";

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

bool setOwner(const QString& path, const QString& owner)
{
    const QStringList ids = owner.split(':');
    return ::lchown(QFile::encodeName(path).constData(), ids[0].toUInt(), ids[1].toUInt()) == 0;
}

QString ownerOf(const QString& path)
{
    struct stat status;
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    return QStringLiteral("%1:%2").arg(status.st_uid).arg(status.st_gid);
}

int modeOf(const QString& path)
{
    struct stat status;
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 07777) : -1;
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
    } else if (kind == "line too long for its box") {
        const QByteArray tooLong = kOwnFile.chopped(3) + QByteArray(40000, '2') + "\r\n";
        write(kFile, tooLong);
        return tooLong;
    } else if (kind == "our file") {
        write(kFile, kOwnFile);
    }
    return {};
}

// Removes every name in `folder`, by bytes, from folder handles.
void removeEverythingIn(int folder)
{
    const int copy = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* entries = copy >= 0 ? ::fdopendir(copy) : nullptr;
    if (!entries)
        return;
    QList<QByteArray> names;
    while (const dirent* entry = ::readdir(entries))
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names << QByteArray(entry->d_name);
    for (const QByteArray& name : names) {
        struct stat status;
        if (::fstatat(::dirfd(entries), name.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0
            && S_ISDIR(status.st_mode)) {
            const int inner = ::openat(::dirfd(entries), name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (inner >= 0) {
                removeEverythingIn(inner);
                ::close(inner);
            }
            ::unlinkat(::dirfd(entries), name.constData(), AT_REMOVEDIR);
        } else {
            ::unlinkat(::dirfd(entries), name.constData(), 0);
        }
    }
    ::closedir(entries);
}

// Starts another instance's writer of `content` in this folder, under strace
// with `injection` slowing it down. The leak checker of a sanitizer build
// cannot run under a tracer.
void startSlowedWriter(QProcess& other, const QString& strace, const char* injection, const QString& content)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString sanitizer = environment.value(QStringLiteral("ASAN_OPTIONS"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
        (sanitizer.isEmpty() ? QString() : sanitizer + ':') + QStringLiteral("detect_leaks=0"));
    other.setProcessEnvironment(environment);
    other.start(strace,
        {"-f", "-o", "/dev/null", "-e", QString::fromLatin1(injection), QStringLiteral(WRITE_SETTINGS),
            QDir::currentPath(), content});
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
    void cleanup()
    {
        // Names that are no UTF-8 and deeper than a whole path may spell,
        // which QDir cannot remove.
        removeEverythingIn(AT_FDCWD);
        directory_.reset();
    }

    void foundAtStart_data();
    void foundAtStart();
    void backupReplacesAnOlderOne();
    void temporaries_data();
    void temporaries();
    void twoInstancesKeepWhatTheyFound();
    void changedWhileOpen_data();
    void changedWhileOpen();
    void anotherInstanceSavingSlowly();
    void linksNotFollowed_data();
    void linksNotFollowed();
    void savingKeepsTheFilesAttributes_data();
    void savingKeepsTheFilesAttributes();
    void backupNoMoreOpenThanTheFile_data();
    void backupNoMoreOpenThanTheFile();
    void asAnotherUser_data();
    void asAnotherUser();
    void backupNeverTheFileItself_data();
    void backupNeverTheFileItself();
    void unreadFileKeptAsItIsAtClose();
    void largeSparseFileKeptWithItsHoles();
    void nulBytesAfterTheLinesAreNotRead();
    void linkToALongName();
    void newFileAsAnyOther();
    void rewritesInPlaceTakeTurns();
    void appendOnlyFolder_data();
    void appendOnlyFolder();
    void namesAsBytes_data();
    void namesAsBytes();
    void leaseHeldByAnotherProcess_data();
    void leaseHeldByAnotherProcess();
    void workingFolderMoved_data();
    void workingFolderMoved();

private:
    std::unique_ptr<InTemporaryDirectory> directory_;
};

void ForeignFilesTest::foundAtStart_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("restored");
    QTest::addColumn<bool>("written");     // closing writes the settings
    QTest::addColumn<QByteArray>("saved"); // what it writes
    // Neither a regular file nor a link to one: never waited on nor read, and
    // closing writes nothing and says so.
    QTest::newRow("FIFO") << "FIFO" << kDefaultInputs << false << QByteArray();
    QTest::newRow("link to /dev/zero") << "link to /dev/zero" << kDefaultInputs << false << QByteArray();
    QTest::newRow("folder") << "folder" << kDefaultInputs << false << QByteArray();
    // Somebody's data, not restored in full: kept as UserCfg.txt.bak first.
    QTest::newRow("over 1 MiB") << "over 1 MiB" << kDefaultInputs << true << kDefaultSettingsFile;
    QTest::newRow("another program's file")
        << "another program's file" << kDefaultInputs << true << kDefaultSettingsFile;
    QTest::newRow("extra lines") << "extra lines" << kOwnInputs << true << kOwnFile;
    QTest::newRow("bytes that are not UTF-8")
        << "bytes that are not UTF-8" << QStringList(kOwnInputs).replaceInStrings("42", "4\uFFFD") << true
        << QByteArray("12\r\n21\r\n0\r\n4\xef\xbf\xbd\r\n36\r\n24\r\n0.02\r\n3\r\n2\r\n0.005\r\n2\r\n");
    QTest::newRow("link to another program's file")
        << "link to another program's file" << kDefaultInputs << true << kDefaultSettingsFile;
    // Restored cut to what the box holds.
    QTest::newRow("line too long for its box")
        << "line too long for its box"
        << QStringList(kOwnInputs.mid(0, 10)) + QStringList{QString(32767, QLatin1Char('2'))} << true
        << kOwnFile.chopped(3) + QByteArray(32767, '2') + "\r\n";
    // Ours: restored, replaced, nothing kept aside.
    QTest::newRow("our file") << "our file" << kOwnInputs << true << kOwnFile;
    QTest::newRow("link to our file") << "link to our file" << kOwnInputs << true << kOwnFile;
}

void ForeignFilesTest::foundAtStart()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, restored);
    QFETCH(bool, written);
    QFETCH(QByteArray, saved);
    const QByteArray kept = lay(kind);

    TBase w;
    QCOMPARE(inputs(w), restored);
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
    QCOMPARE(bytesOf(kFile), saved);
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
    QCOMPARE(bytesOf(kFile), kDefaultSettingsFile);
}

void ForeignFilesTest::temporaries_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind"); // file, folder or link
    QTest::addColumn<bool>("fresh");   // else untouched for a day
    QTest::addColumn<bool>("othersOwn");
    QTest::addColumn<bool>("removed");
    const QString ours = QStringLiteral(".profchamp-UserCfg.txt.Ab12Cd");
    // What a writer of this user, killed before its rename, leaves.
    QTest::newRow("stale temporary") << ours << "file" << false << false << true;
    QTest::newRow("stale temporary of a backup") << ".profchamp-UserCfg.txt.bak.Zz9yX8"
                                                 << "file" << false << false << true;
    // Another instance is writing it right now, and will rename it.
    QTest::newRow("another instance's temporary") << ours << "file" << true << false << false;
    QTest::newRow("another user's") << ours << "file" << false << true << false;
    QTest::newRow("folder") << ours << "folder" << false << false << false;
    QTest::newRow("link") << ours << "link" << false << false << false;
    // Names a user may give a file.
    QTest::newRow("UserCfg.txt.backup") << "UserCfg.txt.backup"
                                        << "file" << false << false << false;
    QTest::newRow("UserCfg.txt.orig12") << "UserCfg.txt.orig12"
                                        << "file" << false << false << false;
    QTest::newRow("UserCfg.txt.bak.Ab12Cd") << "UserCfg.txt.bak.Ab12Cd"
                                            << "file" << false << false << false;
    QTest::newRow("five letters") << ".profchamp-UserCfg.txt.Ab12C"
                                  << "file" << false << false << false;
    QTest::newRow("not a letter") << ".profchamp-UserCfg.txt.Ab-2Cd"
                                  << "file" << false << false << false;
    QTest::newRow("another name's") << ".profchamp-AutreCfg.txt.Ab12Cd"
                                    << "file" << false << false << false;
}

void ForeignFilesTest::temporaries()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(bool, fresh);
    QFETCH(bool, othersOwn);
    QFETCH(bool, removed);
    if (othersOwn && ::geteuid() != 0)
        QSKIP("needs root, to give a file to another user");
    // The backup is written too, and its temporaries looked at.
    write(kFile, "not ours\r\n");
    if (kind == "folder") {
        QVERIFY(QDir().mkdir(name));
    } else if (kind == "link") {
        write("cible", "kept");
        QVERIFY(QFile::link(QStringLiteral("cible"), name));
    } else {
        write(name, "kept");
    }
    if (othersOwn)
        QVERIFY(::lchown(QFile::encodeName(name).constData(), 65534, 65534) == 0);
    if (!fresh) {
        const timespec dayOld[2] = {{std::time(nullptr) - 86400, 0}, {std::time(nullptr) - 86400, 0}};
        QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(name).constData(), dayOld, AT_SYMLINK_NOFOLLOW) == 0);
    }

    TBase w;
    QVERIFY(w.FormClose(&w));
    QCOMPARE(!QFileInfo(name).exists() && !QFileInfo(name).isSymLink(), removed);
    if (kind == "file" && !removed)
        QCOMPARE(bytesOf(name), QByteArray("kept"));
    if (kind == "link")
        QCOMPARE(bytesOf("cible"), QByteArray("kept"));
}

// Two instances in one folder, both finding somebody's file: the first to
// close keeps it as the backup; the second finds the file changed since it
// read it, and the backup holding what it found: with one backup for two
// contents, it replaces nothing and says so. Restored in full, the last to
// close wins (keeping the other's as the backup).
void ForeignFilesTest::twoInstancesKeepWhatTheyFound()
{
    const QByteArray found = kOwnFile + "my notes\r\n";
    write(kFile, found);
    TBase first;
    TBase second;
    second.Distance->setText("7");
    QVERIFY(first.FormClose(&first));
    QCOMPARE(bytesOf(kBackup), found);
    Report report;
    answerNextReport(report, QStringLiteral("Continuer"));
    QVERIFY(!second.FormClose(&second));
    QVERIFY2(report.text.contains(QStringLiteral("garde déjà le fichier trouvé avant")), qPrintable(report.text));
    QCOMPARE(bytesOf(kBackup), found);
    QCOMPARE(bytesOf(kFile), kOwnFile);

    TBase third;
    TBase fourth;
    third.Distance->setText("5");
    fourth.Distance->setText("7");
    QVERIFY(third.FormClose(&third));
    QVERIFY(fourth.FormClose(&fourth));
    QCOMPARE(bytesOf(kBackup), QByteArray(kOwnFile).replace("\r\n3\r\n", "\r\n5\r\n"));
    QCOMPARE(bytesOf(kFile), QByteArray("12\r\n21\r\n0\r\n42\r\n36\r\n24\r\n0.02\r\n7\r\n2\r\n0.005\r\n2\r\n"));
}

// Another program writes the file while the window is open, as an editor, a
// stream editor or a sync client does: closing keeps what it left as the
// backup, byte for byte, then saves.
void ForeignFilesTest::changedWhileOpen_data()
{
    QTest::addColumn<QString>("found");   // what is there at start
    QTest::addColumn<QString>("command"); // the other program, run by sh in the folder
    QTest::addColumn<QByteArray>("prefix"); // what it leaves: this,
    QTest::addColumn<int>("from");          // then the bytes found from here on (-1: none)
    const QString inPlace = QStringLiteral("printf 'edited by hand\\n' > UserCfg.txt");
    const QString sameLength = QStringLiteral("printf X | dd of=UserCfg.txt conv=notrunc status=none");
    const QString streamEditor = QStringLiteral("sed -i '1s/^/# /' UserCfg.txt");
    const QString download = QStringLiteral("printf 'downloaded\\n' > .sync-part && mv .sync-part UserCfg.txt");
    for (const QString& found : {QStringLiteral("our file"), QStringLiteral("another program's file")}) {
        const QByteArray f = found.toUtf8();
        QTest::addRow("%s, rewritten in place", f.constData()) << found << inPlace << QByteArray("edited by hand\n") << -1;
        QTest::addRow("%s, one byte changed in place", f.constData()) << found << sameLength << QByteArray("X") << 1;
        QTest::addRow("%s, sed -i", f.constData()) << found << streamEditor << QByteArray("# ") << 0;
        QTest::addRow("%s, a download renamed over it", f.constData())
            << found << download << QByteArray("downloaded\n") << -1;
    }
    QTest::newRow("nothing, written") << "nothing" << inPlace << QByteArray("edited by hand\n") << -1;
    QTest::newRow("nothing, a download renamed") << "nothing" << download << QByteArray("downloaded\n") << -1;
}

void ForeignFilesTest::changedWhileOpen()
{
    QFETCH(QString, found);
    QFETCH(QString, command);
    QFETCH(QByteArray, prefix);
    QFETCH(int, from);
    lay(found);
    const QByteArray before = bytesOf(kFile);
    const QByteArray left = prefix + (from < 0 ? QByteArray() : before.mid(from));
    TBase w;
    QProcess other;
    other.start(QStringLiteral("sh"), {QStringLiteral("-c"), command});
    QVERIFY(other.waitForFinished(30000));
    QVERIFY2(other.exitCode() == 0, other.readAllStandardError().constData());
    QCOMPARE(bytesOf(kFile), left);

    QVERIFY(w.FormClose(&w));
    QCOMPARE(bytesOf(kBackup), left);
    QCOMPARE(bytesOf(kFile), found == "our file" ? kOwnFile : kDefaultSettingsFile);
    QCOMPARE(QDir().entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
        (QStringList{kFile, kBackup}));
}

// Another instance is saving, slowly (its flushes to disk delayed), holding
// the file's lock: this one's close waits for it, leaves its temporary alone,
// finds the name now leads to the other's new file, and saves over that: the
// last to close wins, whole.
void ForeignFilesTest::anotherInstanceSavingSlowly()
{
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (strace.isEmpty())
        QSKIP("strace, which slows the other writer down, is not installed");
    write(kFile, kOwnFile);
    TBase w;
    w.Distance->setText("4.2");
    QProcess other;
    startSlowedWriter(other, strace, "inject=fsync:delay_enter=700000", "the other instance's\r\n");
    const auto temporaries = [] {
        return QDir().entryList({QStringLiteral(".profchamp-UserCfg.txt.*")}, QDir::Files | QDir::Hidden);
    };
    QTRY_VERIFY_WITH_TIMEOUT(!temporaries().isEmpty(), 20000);

    QVERIFY(w.FormClose(&w));
    QVERIFY(other.waitForFinished(30000));
    QVERIFY2(other.exitCode() == 0, other.readAllStandardError().constData());
    QCOMPARE(bytesOf(kFile), kOwnFileAt4_2);
    QCOMPARE(temporaries(), QStringList());
}

// A link that the user did not make, in a folder anybody but its owner may
// write, may name any file of the user's, and as root any file at all; a loop
// names none. Either is left as it is, like a
// FIFO: nothing read, nothing written, and closing says so.
void ForeignFilesTest::linksNotFollowed_data()
{
    QTest::addColumn<QString>("linkOwner"); // "me", "folder's owner" or "another user"
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<bool>("followed");
    // The user is root, who follows no other user's link at all.
    QTest::newRow("another user's, sticky folder") << "another user" << 01777 << false;
    QTest::newRow("another user's, sticky group-writable folder") << "another user" << 01770 << false;
    QTest::newRow("folder owner's, sticky folder") << "folder's owner" << 01777 << false;
    QTest::newRow("mine, sticky folder") << "me" << 01777 << true;
    QTest::newRow("another user's, folder not sticky") << "another user" << 0777 << false;
    QTest::newRow("another user's, setgid team folder") << "another user" << 02775 << false;
    QTest::newRow("folder owner's, folder only its owner may write") << "folder's owner" << 0755 << false;
    QTest::newRow("loop") << "loop" << 0755 << false;
}

void ForeignFilesTest::linksNotFollowed()
{
    QFETCH(QString, linkOwner);
    QFETCH(int, folderMode);
    QFETCH(bool, followed);
    if (linkOwner != "loop" && ::geteuid() != 0)
        QSKIP("needs root, to give links and folders to other users");
    // The user's own file, elsewhere.
    QVERIFY(QDir().mkdir("maison"));
    const QString profile = QStringLiteral("maison/.profile");
    write(profile, kOwnFile);
    QVERIFY(QDir().mkdir("partage"));
    const QString link = QStringLiteral("partage/UserCfg.txt");
    QVERIFY(QFile::link(linkOwner == "loop" ? QStringLiteral("UserCfg.txt") : QDir::current().filePath(profile), link));
    // The folder belongs to user 4242; the user is root.
    QVERIFY(::chown("partage", 4242, 4242) == 0 || linkOwner == "loop");
    QVERIFY(::chmod("partage", static_cast<mode_t>(folderMode)) == 0);
    const uid_t owner = linkOwner == "another user" ? 4243 : linkOwner == "folder's owner" ? 4242 : ::geteuid();
    QVERIFY(::lchown(QFile::encodeName(link).constData(), owner, owner) == 0);
    QVERIFY(QDir::setCurrent("partage"));

    TBase w;
    QCOMPARE(inputs(w), followed ? kOwnInputs : kDefaultInputs);
    w.Distance->setText("4.2");
    Report report;
    if (!followed)
        answerNextReport(report, QStringLiteral("Continuer"));
    QCOMPARE(w.FormClose(&w), followed);
    QVERIFY(isLink(kFile));
    QVERIFY(QDir::setCurrent(".."));
    if (followed) {
        QCOMPARE(bytesOf(profile), kOwnFileAt4_2);
        return;
    }
    QVERIFY2(report.text.contains(kFile), qPrintable(report.text));
    QVERIFY2(report.text.contains(QString::fromLocal8Bit(std::strerror(linkOwner == "loop" ? ELOOP : EACCES))),
        qPrintable(report.text));
    QCOMPARE(bytesOf(profile), kOwnFile);
    const auto everything = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    QCOMPARE(QDir("partage").entryList(everything), QStringList{kFile});
    QCOMPARE(QDir("maison").entryList(everything), QStringList{".profile"});
}

namespace {

QByteArray attribute(const QString& path, const char* name)
{
    QByteArray value(4096, '\0');
    const ssize_t size = ::getxattr(QFile::encodeName(path).constData(), name, value.data(), value.size());
    return size < 0 ? QByteArray("(none)") : value.left(size);
}

// An access ACL giving user 4243 read access: the owner, that user, the mask,
// the owning group and the others, as the kernel stores it.
QByteArray aclReadableBy4243()
{
    QByteArray acl;
    const auto add32 = [&acl](quint32 value) { acl.append(reinterpret_cast<const char*>(&value), 4); };
    const auto entry = [&](quint16 tag, quint16 permissions, quint32 id) {
        acl.append(reinterpret_cast<const char*>(&tag), 2);
        acl.append(reinterpret_cast<const char*>(&permissions), 2);
        add32(id);
    };
    add32(2);                    // version
    entry(0x01, 6, quint32(-1)); // owner: rw
    entry(0x02, 4, 4243);        // user 4243: r
    entry(0x04, 0, quint32(-1)); // owning group: none
    entry(0x10, 4, quint32(-1)); // mask: r
    entry(0x20, 0, quint32(-1)); // others: none
    return acl;
}

} // namespace

// A saved file keeps what it had beyond its bytes; every name of it sees the
// new content.
void ForeignFilesTest::savingKeepsTheFilesAttributes_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("inPlace");
    QTest::newRow("ACL and extended attribute") << "attributes" << false;
    QTest::newRow("another user's file, saved by root") << "another user's" << false;
    QTest::newRow("second name") << "hard link" << true;
}

void ForeignFilesTest::savingKeepsTheFilesAttributes()
{
    QFETCH(QString, kind);
    QFETCH(bool, inPlace);
    write(kFile, kOwnFile);
    const QByteArray file = QFile::encodeName(kFile);
    QVERIFY(::chmod(file.constData(), 0600) == 0);
    if (kind == "attributes") {
        const QByteArray acl = aclReadableBy4243();
        if (::setxattr(file.constData(), "system.posix_acl_access", acl.constData(), acl.size(), 0) != 0
            || ::setxattr(file.constData(), "user.note", "à garder", 9, 0) != 0)
            QSKIP(qPrintable(QStringLiteral("no ACL or user attributes here: %1").arg(std::strerror(errno))));
    } else if (kind == "another user's") {
        if (::geteuid() != 0)
            QSKIP("needs root, to give the file to another user");
        QVERIFY(::chown(file.constData(), 4243, 4242) == 0);
        QVERIFY(::chmod(file.constData(), 02640) == 0);
    } else {
        QVERIFY(::link(file.constData(), "autre-nom") == 0);
    }
    const QString owner = ownerOf(kFile);
    const int mode = modeOf(kFile);
    const QByteArray acl = attribute(kFile, "system.posix_acl_access");
    const QByteArray note = attribute(kFile, "user.note");
    const ino_t before = inodeOf(kFile);

    TBase w;
    w.Distance->setText("4.2");
    QVERIFY(w.FormClose(&w));
    const QByteArray saved = kOwnFileAt4_2;
    QCOMPARE(bytesOf(kFile), saved);
    QCOMPARE(inodeOf(kFile) == before, inPlace);
    QCOMPARE(ownerOf(kFile), owner);
    QCOMPARE(modeOf(kFile), mode);
    QCOMPARE(attribute(kFile, "system.posix_acl_access"), acl);
    QCOMPARE(attribute(kFile, "user.note"), note);
    if (kind == "hard link")
        QCOMPARE(bytesOf("autre-nom"), saved);
}

// The copy kept of a file found at start is no more open than the file, and
// root, saving in somebody else's folder, leaves it to the file's owner.
void ForeignFilesTest::backupNoMoreOpenThanTheFile_data()
{
    QTest::addColumn<bool>("othersFolder");
    QTest::addColumn<int>("fileMode");
    QTest::newRow("private file") << false << 0600;
    QTest::newRow("set-group-ID file") << false << 02640;
    QTest::newRow("in another user's folder") << true << 0640;
}

void ForeignFilesTest::backupNoMoreOpenThanTheFile()
{
    QFETCH(bool, othersFolder);
    QFETCH(int, fileMode);
    if (othersFolder && ::geteuid() != 0)
        QSKIP("needs root, to save in another user's folder");
    const QByteArray found = lay("another program's file");
    QVERIFY(::chmod(QFile::encodeName(kFile).constData(), static_cast<mode_t>(fileMode)) == 0);
    if (othersFolder) {
        QVERIFY(::chown(".", 4243, 4243) == 0);
        QVERIFY(::chown(QFile::encodeName(kFile).constData(), 4243, 4242) == 0);
    }
    const QString owner = ownerOf(kFile);

    TBase w;
    QVERIFY(w.FormClose(&w));
    QCOMPARE(bytesOf(kBackup), found);
    QCOMPARE(modeOf(kBackup), fileMode & 0777);
    QCOMPARE(ownerOf(kBackup), othersFolder ? owner : QStringLiteral("%1:%2").arg(::geteuid()).arg(::getegid()));
}

void ForeignFilesTest::asAnotherUser_data()
{
    // The writer runs as user 4243, whose group is 4243 and who also belongs
    // to group 4242; user 4244, of group 4242 too, is somebody else.
    QTest::addColumn<QString>("folderOwner"); // uid:gid
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<QString>("fileOwner");
    QTest::addColumn<int>("fileMode");
    QTest::addColumn<QString>("sizeLimit");
    QTest::addColumn<QString>("error"); // empty: the write succeeds
    QTest::addColumn<bool>("inPlace");
    // Replacing a file the user may not write would be writing it after all.
    QTest::newRow("file not writable") << "4243:4243" << 0755 << "4243:4243" << 0444 << ""
                                       << "Permission denied" << false;
    QTest::newRow("usual folder and file") << "4243:4243" << 0755 << "4243:4243" << 0644 << ""
                                           << "" << false;
    // The folder takes no new file, the file itself may be written.
    QTest::newRow("shared folder") << "0:0" << 0755 << "4243:4243" << 0644 << ""
                                   << "" << true;
    QTest::newRow("sticky folder of another owner") << "0:0" << 01777 << "4244:4244" << 0666 << ""
                                                    << "" << true;
    // A new file would be the writer's: the file is the group-mate's still,
    // who can go on saving it.
    QTest::newRow("group-mate's file") << "0:4242" << 0775 << "4244:4242" << 0664 << ""
                                       << "" << true;
    // A size limit is a write failure like a full disk, not the end of the
    // program: the old content stays, and no temporary.
    QTest::newRow("size limit, new file") << "4243:4243" << 0755 << "4243:4243" << 0644 << "12"
                                          << "File too large" << false;
    QTest::newRow("size limit, rewrite in place fails half way") << "0:0" << 0755 << "4243:4243" << 0644 << "12"
                                                                 << "File too large" << true;
    // The rewrite never cuts the file before the new bytes are in.
    QTest::newRow("size limit 0, rewrite in place") << "0:0" << 0755 << "4243:4243" << 0644 << "0"
                                                    << "File too large" << true;
}

// Root may write anything anywhere: the writer runs as somebody else.
void ForeignFilesTest::asAnotherUser()
{
    QFETCH(QString, folderOwner);
    QFETCH(int, folderMode);
    QFETCH(QString, fileOwner);
    QFETCH(int, fileMode);
    QFETCH(QString, sizeLimit);
    QFETCH(QString, error);
    QFETCH(bool, inPlace);
    if (::geteuid() != 0)
        QSKIP("needs root, to run the writer as another user with setpriv");

    // Reachable by the writer: the temporary folder itself is private.
    QVERIFY(::chmod(".", 0755) == 0);
    QVERIFY(QDir().mkdir("dossier"));
    const QString file = QStringLiteral("dossier/UserCfg.txt");
    const QByteArray old = "old\r\n";
    write(file, old);
    QVERIFY(setOwner(file, fileOwner));
    QVERIFY(::chmod(QFile::encodeName(file).constData(), static_cast<mode_t>(fileMode)) == 0);
    QVERIFY(setOwner("dossier", folderOwner));
    QVERIFY(::chmod("dossier", static_cast<mode_t>(folderMode)) == 0);
    const ino_t before = inodeOf(file);

    QProcess writer;
    QStringList arguments{"--reuid=4243", "--regid=4243", "--groups=4242", QStringLiteral(WRITE_SETTINGS),
        QDir::current().filePath("dossier"), "the new content\r\n"};
    if (!sizeLimit.isEmpty())
        arguments << sizeLimit;
    writer.start(QStringLiteral("setpriv"), arguments);
    QVERIFY(writer.waitForFinished(30000));
    const QString message = QString::fromUtf8(writer.readAllStandardError());

    QCOMPARE(writer.exitStatus(), QProcess::NormalExit);
    if (error.isEmpty()) {
        QVERIFY2(writer.exitCode() == 0, qPrintable(message));
        QCOMPARE(bytesOf(file), QByteArray("the new content\r\n"));
    } else {
        QCOMPARE(writer.exitCode(), 1);
        QVERIFY2(message.contains(error) && message.contains(kFile), qPrintable(message));
        QCOMPARE(bytesOf(file), old);
    }
    QCOMPARE(inodeOf(file) == before, inPlace || !error.isEmpty());
    // Whoever wrote it, the file keeps its owners and permissions.
    QCOMPARE(ownerOf(file), fileOwner);
    QCOMPARE(modeOf(file), fileMode);
    QCOMPARE(QDir("dossier").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{kFile});
}

// Written through a link between the two names, the copy would be lost to the
// save itself: nothing is written, and closing says so.
void ForeignFilesTest::backupNeverTheFileItself_data()
{
    QTest::addColumn<QString>("link"); // the name that is a link to the other
    QTest::newRow("UserCfg.txt a link to the backup") << kFile;
    QTest::newRow("the backup a link to UserCfg.txt") << kBackup;
}

void ForeignFilesTest::backupNeverTheFileItself()
{
    QFETCH(QString, link);
    const QString file = link == kFile ? kBackup : kFile;
    const QByteArray found = "[Network]\nuser=alice\n";
    write(file, found);
    QVERIFY(QFile::link(file, link));

    TBase w;
    Report report;
    answerNextReport(report, QStringLiteral("Continuer"));
    QVERIFY(!w.FormClose(&w));

    QVERIFY2(report.text.contains(kFile), qPrintable(report.text));
    QCOMPARE(bytesOf(file), found);
    QVERIFY(isLink(link));
    QCOMPARE(QDir().entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size(), 2);
}

// Too large to read at start, and replaced by another program since: what is
// there at close is what the save would destroy, and what it keeps.
void ForeignFilesTest::unreadFileKeptAsItIsAtClose()
{
    write(kFile, kOwnFile + QByteArray(1 << 20, 'x'));
    TBase w;
    const QByteArray replacedBy = "[Network]\nuser=bob\n";
    write(kFile, replacedBy);
    QVERIFY(w.FormClose(&w));
    QCOMPARE(bytesOf(kBackup), replacedBy);
    QCOMPARE(bytesOf(kFile), kDefaultSettingsFile);
}

// Too large to read at start, 256 MiB of which only 64 KiB hold data: the
// backup has the same bytes and takes no more disk than the file, copied
// through a fixed buffer whatever the size.
void ForeignFilesTest::largeSparseFileKeptWithItsHoles()
{
    constexpr off_t size = off_t(256) << 20;
    constexpr off_t dataAt = off_t(100) << 20;
    const QByteArray data = QByteArray("donnees ").repeated(8192);
    {
        const int file = ::open(QFile::encodeName(kFile).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        QVERIFY(file >= 0);
        QCOMPARE(::pwrite(file, data.constData(), size_t(data.size()), dataAt), ssize_t(data.size()));
        QCOMPARE(::ftruncate(file, size), 0);
        ::close(file);
    }
    struct stat original;
    QCOMPARE(::stat(QFile::encodeName(kFile).constData(), &original), 0);
    if (original.st_blocks * 512 >= size)
        QSKIP("this file system keeps no holes");
    TBase w;
    QVERIFY(w.FormClose(&w));

    struct stat backup;
    QCOMPARE(::stat(QFile::encodeName(kBackup).constData(), &backup), 0);
    QCOMPARE(backup.st_size, size);
    QVERIFY2(backup.st_blocks <= original.st_blocks,
        qPrintable(QStringLiteral("%1 blocks for %2").arg(backup.st_blocks).arg(original.st_blocks)));
    QFile copy(kBackup);
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QVERIFY(copy.seek(dataAt - 16));
    QCOMPARE(copy.read(data.size() + 32), QByteArray(16, '\0') + data + QByteArray(16, '\0'));
    QCOMPARE(bytesOf(kFile), kDefaultSettingsFile);
}

// A crash while the file grew in place may leave the old lines followed by
// NUL bytes: they are read as the old lines, restored, and no backup is kept.
void ForeignFilesTest::nulBytesAfterTheLinesAreNotRead()
{
    write(kFile, kOwnFile + QByteArray(300, '\0'));
    TBase w;
    QCOMPARE(inputs(w), kOwnInputs);
    QVERIFY(w.FormClose(&w));
    QCOMPARE(bytesOf(kFile), kOwnFile);
    QVERIFY(!QFile::exists(kBackup));
}

// A link to a name as long as a name may be: the temporary beside it is named
// after UserCfg.txt, not after that name.
void ForeignFilesTest::linkToALongName()
{
    QVERIFY(QDir().mkdir("ailleurs"));
    const QString target = QStringLiteral("ailleurs/") + QString(250, u'r');
    write(target, kOwnFile);
    QVERIFY(QFile::link(target, kFile));
    TBase w;
    w.Distance->setText("4.2");
    QVERIFY(w.FormClose(&w));
    QCOMPARE(bytesOf(target), kOwnFileAt4_2);
    QCOMPARE(QDir("ailleurs").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 1);
}

// A new settings file gets what any new file gets there: the creation mask
// applies, and nothing else narrows it.
void ForeignFilesTest::newFileAsAnyOther()
{
    const mode_t previous = ::umask(027);
    {
        TBase w;
        QVERIFY(w.FormClose(&w));
    }
    ::umask(previous);
    QCOMPARE(modeOf(kFile), 0640);
}

// Two instances rewrite one file with two names at once, the other slowed
// before it shortens the file: they take turns, and the last one's content
// is the file's, whole.
void ForeignFilesTest::rewritesInPlaceTakeTurns()
{
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (strace.isEmpty())
        QSKIP("strace, which slows the other writer down, is not installed");
    write(kFile, kOwnFile);
    QVERIFY(::link(QFile::encodeName(kFile).constData(), "autre-nom") == 0);
    TBase w;
    w.Distance->setText("4.2");
    const QByteArray others = QByteArray("the other instance's settings, longer than ours\r\n").repeated(3);
    QProcess other;
    startSlowedWriter(other, strace, "inject=ftruncate:delay_enter=2000000", QString::fromLatin1(others));
    // The other's new bytes are in; it is about to shorten the file.
    QTRY_VERIFY_WITH_TIMEOUT(bytesOf(kFile).startsWith(others), 20000);

    QVERIFY(w.FormClose(&w));
    QVERIFY(other.waitForFinished(30000));
    QVERIFY2(other.exitCode() == 0, other.readAllStandardError().constData());
    QCOMPARE(bytesOf(kFile), kOwnFileAt4_2);
    QCOMPARE(bytesOf("autre-nom"), kOwnFileAt4_2);
}

namespace {

// Sets or clears the append-only flag of the current folder; the error, if
// the file system or the user cannot.
int setAppendOnly(bool on)
{
    const int folder = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int flags = 0;
    int error = 0;
    if (folder < 0 || ::ioctl(folder, FS_IOC_GETFLAGS, &flags) != 0)
        error = errno;
    flags = on ? flags | FS_APPEND_FL : flags & ~FS_APPEND_FL;
    if (error == 0 && ::ioctl(folder, FS_IOC_SETFLAGS, &flags) != 0)
        error = errno;
    if (folder >= 0)
        ::close(folder);
    return error;
}

} // namespace

// A folder that takes new files but lets none be renamed or removed: the file
// is written under its own name, and nothing else stays.
void ForeignFilesTest::appendOnlyFolder_data()
{
    QTest::addColumn<bool>("existing");
    QTest::newRow("file rewritten in place") << true;
    QTest::newRow("new file") << false;
}

void ForeignFilesTest::appendOnlyFolder()
{
    QFETCH(bool, existing);
    if (existing)
        write(kFile, kOwnFile);
    TBase w;
    w.Distance->setText("4.2");
    if (const int error = setAppendOnly(true))
        QSKIP(qPrintable(QStringLiteral("no append-only folder here: %1").arg(std::strerror(error))));
    const bool closed = w.FormClose(&w);
    QCOMPARE(setAppendOnly(false), 0);

    QVERIFY(closed);
    QCOMPARE(bytesOf(kFile),
        existing ? kOwnFileAt4_2 : QByteArray(kDefaultSettingsFile).replace("\r\n10\r\n", "\r\n4.2\r\n"));
    QCOMPARE(
        QDir().entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot), QStringList{kFile});
}

namespace {

// Files by their names as bytes, each from the folder before: as the kernel
// takes them, however long the whole name.
class FolderByBytes {
public:
    explicit FolderByBytes(int folder = AT_FDCWD)
        : folder_(folder)
    {
    }
    ~FolderByBytes()
    {
        if (folder_ != AT_FDCWD)
            ::close(folder_);
    }
    FolderByBytes(const FolderByBytes&) = delete;
    FolderByBytes& operator=(const FolderByBytes&) = delete;

    FolderByBytes in(const QByteArray& name) const
    {
        ::mkdirat(folder_, name.constData(), 0755);
        return FolderByBytes(::openat(folder_, name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    }
    FolderByBytes(FolderByBytes&& other) noexcept
        : folder_(std::exchange(other.folder_, AT_FDCWD))
    {
    }
    FolderByBytes& operator=(FolderByBytes&& other) noexcept
    {
        std::swap(folder_, other.folder_);
        return *this;
    }
    bool put(const QByteArray& name, const QByteArray& bytes) const
    {
        const int file = ::openat(folder_, name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const bool written = file >= 0 && ::write(file, bytes.constData(), bytes.size()) == bytes.size();
        if (file >= 0)
            ::close(file);
        return written;
    }
    QByteArray bytesOf(const QByteArray& name) const
    {
        const int file = ::openat(folder_, name.constData(), O_RDONLY | O_CLOEXEC);
        if (file < 0)
            return "<none>";
        QByteArray bytes;
        char buffer[4096];
        for (ssize_t got; (got = ::read(file, buffer, sizeof buffer)) > 0;)
            bytes.append(buffer, got);
        ::close(file);
        return bytes;
    }
    bool link(const QByteArray& name, const QByteArray& target) const
    {
        return ::symlinkat(target.constData(), folder_, name.constData()) == 0;
    }
    // Every name in it, hidden ones too, as bytes.
    QList<QByteArray> names() const
    {
        QList<QByteArray> found;
        const int copy = ::openat(folder_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        DIR* entries = copy >= 0 ? ::fdopendir(copy) : nullptr;
        if (!entries)
            return {"<unreadable>"};
        while (const dirent* entry = ::readdir(entries))
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                found << QByteArray(entry->d_name);
        ::closedir(entries);
        std::sort(found.begin(), found.end());
        return found;
    }

private:
    int folder_;
};

const QByteArray kLatin1Name = "r\xe9glages.txt";
// As long as a name may be: 19 of them are longer than a whole path may be.
const QByteArray kLongFolder(250, 'd');
constexpr int kChainLinks = 19;

} // namespace

// A name is bytes: a link to a name that is no UTF-8, a relative target with
// a colon, a chain of links the kernel follows through folders deeper than a
// whole path may spell. The file it leads to is read at start and saved,
// and nothing else appears anywhere on the way.
void ForeignFilesTest::namesAsBytes_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("link to a Latin-1 name") << "latin-1";
    // In its link's folder: not a drive, not the working folder's "c:fg.txt".
    QTest::newRow("relative target with a colon") << "colon";
    QTest::newRow("chain of links through long folder names") << "chain";
}

void ForeignFilesTest::namesAsBytes()
{
    QFETCH(QString, kind);
    const FolderByBytes here;
    const QByteArray unrelated = "somebody's c:fg.txt\n";
    // Where the file is, and its name there.
    FolderByBytes folder;
    QByteArray name;
    if (kind == "latin-1") {
        name = kLatin1Name;
        QVERIFY(here.link("UserCfg.txt", name));
    } else if (kind == "colon") {
        QVERIFY(here.put("c:fg.txt", unrelated));
        folder = here.in("ailleurs");
        name = "c:fg.txt";
        QVERIFY(here.link("UserCfg.txt", "ailleurs/lien"));
        QVERIFY(folder.link("lien", name));
    } else {
        name = "reglages";
        QVERIFY(here.link("UserCfg.txt", kLongFolder + "/l"));
        folder = here.in(kLongFolder);
        for (int level = 1; level < kChainLinks; ++level) {
            QVERIFY(folder.link("l", kLongFolder + (level + 1 < kChainLinks ? "/l" : "/" + name)));
            folder = folder.in(kLongFolder);
        }
    }
    QVERIFY(folder.put(name, kOwnFile));
    const QList<QByteArray> namesBefore = folder.names();

    TBase w;
    QCOMPARE(inputs(w), kOwnInputs);
    w.Distance->setText("4.2");
    QVERIFY(w.FormClose(&w));

    QCOMPARE(folder.bytesOf(name), kOwnFileAt4_2);
    QCOMPARE(folder.names(), namesBefore);
    QVERIFY(isLink(kFile));
    if (kind == "colon")
        QCOMPARE(here.bytesOf("c:fg.txt"), unrelated);
    if (kind == "latin-1")
        QCOMPARE(here.names(), (QList<QByteArray>{"UserCfg.txt", name}));
}

// Another process holds a lease on the file, as a file-sharing server does
// while one of its clients has it open, and gives it back when the kernel
// asks (within milliseconds): the open waits for it, as for a lock, at start
// and at close. Kept beyond the bound, the save fails and says so, the file
// untouched.
void ForeignFilesTest::leaseHeldByAnotherProcess_data()
{
    QTest::addColumn<QString>("lease");
    QTest::addColumn<bool>("letsGo");
    QTest::addColumn<bool>("beforeStart");
    // A read lease is broken by the save's open for writing.
    QTest::newRow("read lease, given back") << "read" << true << false;
    QTest::newRow("read lease, kept") << "read" << false << false;
    // A write lease is broken by the read at start too.
    QTest::newRow("write lease at start, given back") << "write" << true << true;
}

void ForeignFilesTest::leaseHeldByAnotherProcess()
{
    QFETCH(QString, lease);
    QFETCH(bool, letsGo);
    QFETCH(bool, beforeStart);
    write(kFile, kOwnFile);
    QProcess holder;
    // What the holder said, "held\n" once it holds the lease.
    const auto hold = [&] {
        holder.start(QStringLiteral(HOLD_LEASE), {kFile, lease, letsGo ? "lets-go" : "keeps"});
        holder.waitForReadyRead(20000);
        return holder.readLine();
    };
    QByteArray said;
    if (beforeStart)
        said = hold();
    TBase w;
    if (!beforeStart)
        said = hold();
    if (said != "held\n" && holder.waitForFinished(20000) && holder.exitCode() == 77)
        QSKIP(said.constData());
    QCOMPARE(said, QByteArray("held\n"));
    QCOMPARE(inputs(w), kOwnInputs);
    w.Distance->setText("4.2");
    Report report;
    if (!letsGo)
        answerNextReport(report, QStringLiteral("Continuer"));

    const bool closed = w.FormClose(&w);

    holder.closeWriteChannel();
    QVERIFY(holder.waitForFinished(60000));
    QCOMPARE(closed, letsGo);
    if (letsGo) {
        QCOMPARE(holder.readAll(), QByteArray("released\n"));
        QCOMPARE(bytesOf(kFile), kOwnFileAt4_2);
        return;
    }
    QVERIFY2(report.text.contains(QStringLiteral("(ouverture)")), qPrintable(report.text));
    QCOMPARE(bytesOf(kFile), kOwnFile);
}

// The working folder, while the window is open, renamed, replaced by a copy
// of itself (a restore, a sync client), or deleted: the inputs go to the
// folder under the name the program started in when there is one, else to
// the folder it started in wherever it now is; when neither is there, the
// save fails and says which folder it was.
void ForeignFilesTest::workingFolderMoved_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QByteArray>("folder");
    for (const QByteArray& folder : {QByteArray("travail"),
             QByteArray("donn\xe9"
                        "es")})
        for (const char* change : {"renamed", "replaced by a copy", "deleted"})
            QTest::addRow("%s, %s", change, folder == "travail" ? "UTF-8 name" : "Latin-1 name")
                << QString::fromLatin1(change) << folder;
}

void ForeignFilesTest::workingFolderMoved()
{
    QFETCH(QString, change);
    QFETCH(QByteArray, folder);
    const QString around = QDir::currentPath();
    const FolderByBytes here(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    FolderByBytes started = here.in(folder);
    QVERIFY(started.put("UserCfg.txt", kOwnFile));
    QVERIFY(::chdir(folder.constData()) == 0);
    TBase w;
    w.Distance->setText("4.2");
    const QByteArray moved = "ailleurs";
    if (change == "deleted") {
        QVERIFY(::unlink("UserCfg.txt") == 0);
        QVERIFY(::rmdir(("../" + folder).constData()) == 0);
    } else {
        QVERIFY(::rename(("../" + folder).constData(), ("../" + moved).constData()) == 0);
    }
    if (change == "replaced by a copy")
        QVERIFY(here.in(folder).put("UserCfg.txt", kOwnFile));
    Report report;
    if (change == "deleted")
        answerNextReport(report, QStringLiteral("Continuer"));

    const bool closed = w.FormClose(&w);

    QVERIFY(::chdir(QFile::encodeName(around).constData()) == 0);
    if (change == "deleted") {
        QVERIFY(!closed);
        // A byte that is no UTF-8 shown as U+FFFD.
        const QString shown = around + u'/' + QString::fromUtf8(folder) + u'/' + kFile;
        QVERIFY2(report.text.contains(shown), qPrintable(report.text));
        QCOMPARE(here.names(), QList<QByteArray>());
        return;
    }
    QVERIFY(closed);
    if (change == "renamed") {
        QCOMPARE(here.in(moved).bytesOf("UserCfg.txt"), kOwnFileAt4_2);
        QCOMPARE(here.names(), QList<QByteArray>{moved});
    } else {
        QCOMPARE(here.in(folder).bytesOf("UserCfg.txt"), kOwnFileAt4_2);
        QCOMPARE(here.in(moved).bytesOf("UserCfg.txt"), kOwnFile);
    }
}

QTEST_MAIN(ForeignFilesTest)
#include "tst_foreign_files.moc"
