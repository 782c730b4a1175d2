// Every call the save and the start-up read make, failing in turn: the N-th
// call of each kind fails with each error the system may give, and the folder
// on disk must still be sound. The calls go to the platform's own file system,
// all but the one that fails, so the same test runs on Linux and under Wine.
#include "settings_file/settings_file.h"
#include "settings_file/temporaries.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <new>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include <cerrno>
#include <unistd.h>
#endif

using namespace settings_file;

namespace {

struct Injected {
    const char* name;
    Error error;
};

// What a disk, a file system or a permission may answer.
const std::vector<Injected>& errors()
{
#if defined(_WIN32)
    static const std::vector<Injected> list{{"I/O error", ERROR_IO_DEVICE}, {"disk full", ERROR_DISK_FULL},
        {"access denied", ERROR_ACCESS_DENIED}, {"not supported", ERROR_NOT_SUPPORTED},
        {"sharing violation", ERROR_SHARING_VIOLATION}};
#else
    static const std::vector<Injected> list{{"EIO", EIO}, {"ENOSPC", ENOSPC}, {"EACCES", EACCES}, {"ENOTSUP", ENOTSUP},
        {"EINTR", EINTR}, {"ENOSYS", ENOSYS}};
#endif
    return list;
}

// ReplaceFileW's errors, with the numbers Windows gives them (and on other
// systems, numbers no errno takes); a lock held elsewhere; a file another
// program has open for a moment (a scanner, a sync client; on POSIX a lease);
// what a file system without permissions says of them.
constexpr Error kUnableToRemoveReplaced = 1175;
constexpr Error kUnableToMoveReplacement = 1176;
constexpr Error kUnableToMoveReplacement2 = 1177;
#if defined(_WIN32)
constexpr Error kLockHeld = ERROR_LOCK_VIOLATION;
constexpr Error kHeld = ERROR_SHARING_VIOLATION;
constexpr Error kNoSecurity = ERROR_NO_SECURITY_ON_OBJECT;
#else
constexpr Error kLockHeld = EAGAIN;
constexpr Error kHeld = EAGAIN;
constexpr Error kNoSecurity = ENOSYS;
#endif

// A user who is not root, for a test of the owner rule run by root.
constexpr std::uint32_t kNotRoot = 1000;

enum class ReplaceOutcome {
    AsTheSystemDoes,
    UnableToRemoveReplaced,
    UnableToMoveReplacement,
    UnableToMoveReplacement2,
};

// The platform's file system, but for one call: the `failing`-th call of
// `kind` is not made, and gives `error`. Counts the calls of each kind.
class FailingFileSystem final : public FileSystem {
public:
    QMap<QString, int> calls;
    QString kind;
    int failing = 0;
    Error error = 0;
    bool failed = false;
    // Every call of `kind` from the `failing`-th on fails: a disk gone bad.
    bool persistent = false;
    // The failing call is carried out first, as a network file system may do
    // with a call it then says was interrupted.
    bool carriedOut = false;
    // The folder takes new files but lets none be renamed or removed.
    bool appendOnly = false;
    // Another program holds a lock on the file and never lets it go.
    bool lockedElsewhere = false;
    // Every write throws as an allocation that found no memory would.
    bool outOfMemory = false;
    // How the first replace that keeps attributes ends.
    ReplaceOutcome replaceOutcome = ReplaceOutcome::AsTheSystemDoes;
    // From the `heldFrom`-th call of `heldKind` on, the next `heldTries`
    // calls of it find the file held by another program.
    QString heldKind;
    int heldFrom = 0;
    int heldTries = 0;
    // The names whose files belong to another user; the user is then not
    // root (who may replace anybody's), whoever runs the test.
    QStringList othersFiles;
    // Hours that the clock is ahead.
    int hoursLater = 0;
    // The volume keeps no security: what the security calls say there.
    bool noSecurity = false;
    // Called at each pause (a wait for a file another program holds), and
    // before each replace that keeps attributes.
    std::function<void()> paused;
    std::function<void(const QString& from)> replacing;
    // The file system reports a size of 0 for every file, as one that has
    // not fetched them does; reads still find their bytes.
    bool sizeZero = false;
    // What tryLock answers instead of taking the lock (0: it takes it).
    Error lockAnswer = 0;

    Error status(const QString& path, Status& status) override
    {
        const Error result = sized(answer("status", [&] { return real().status(path, status); }), status);
        if (result == 0 && !othersFiles.isEmpty()) {
            if (othersFiles.contains(path.mid(path.lastIndexOf(u'/') + 1)))
                status.owner = currentUser() + 1;
            else if (status.owner == real().currentUser())
                status.owner = currentUser();
        }
        return result;
    }
    Error statusOf(Handle file, Status& status) override
    {
        return sized(answer("statusOf", [&] { return real().statusOf(file, status); }), status);
    }
    Error readLink(const QString& path, QString& target) override
    {
        return answer("readLink", [&] { return real().readLink(path, target); });
    }
    Error mayWrite(const QString& path) override
    {
        return answer("mayWrite", [&] { return real().mayWrite(path); });
    }
    Error folderLetsGo(const QString& folder, bool& letsGo) override
    {
        if (appendOnly) {
            letsGo = false;
            return 0;
        }
        return answer("folderLetsGo", [&] { return real().folderLetsGo(folder, letsGo); });
    }
    std::uint32_t currentUser() override
    {
        const std::uint32_t user = real().currentUser();
        return othersFiles.isEmpty() || user != 0 ? user : kNotRoot;
    }
    qint64 now() override { return real().now() + hoursLater * 3600; }
    Error workingFolder(QString& path) override
    {
        return answer("workingFolder", [&] { return real().workingFolder(path); });
    }
    Error open(const QString& path, OpenMode mode, Handle& file) override
    {
        if (held("open"))
            return kHeld;
        return answer("open", [&] {
            const Error opened = real().open(path, mode, file);
            // Carried out, then said to have failed: the caller has no file.
            if (opened == 0 && carryingOut_)
                real().close(file);
            return opened;
        });
    }
    Error read(Handle file, qint64 offset, char* buffer, qint64 size, qint64& got) override
    {
        return answer("read", [&] { return real().read(file, offset, buffer, size, got); });
    }
    Error dataAfter(Handle file, qint64 from, qint64& data, qint64& hole) override
    {
        if (sizeZero && !fails("dataAfter")) {
            // As SEEK_DATA answers at or past the size: no data there.
            data = hole = 0;
            return 0;
        }
        return fails("dataAfter") ? error : real().dataAfter(file, from, data, hole);
    }
    Error write(Handle file, qint64 offset, const char* data, qint64 size, qint64& written) override
    {
        if (outOfMemory)
            throw std::bad_alloc();
        return answer("write", [&] { return real().write(file, offset, data, size, written); });
    }
    Error flush(Handle file) override
    {
        return answer("flush", [&] { return real().flush(file); });
    }
    Error shorten(Handle file, qint64 size) override
    {
        return answer("shorten", [&] { return real().shorten(file, size); });
    }
    Error tryLock(Handle file) override
    {
        if (lockedElsewhere)
            return lockHeld();
        if (lockAnswer != 0)
            return lockAnswer;
        return answer("tryLock", [&] { return real().tryLock(file); });
    }
    // Time passes at once: a lock never granted costs no real wait.
    Error pause(int) override
    {
        if (paused)
            paused();
        return fails("pause") ? error : 0;
    }
    // A failed close has closed all the same.
    Error close(Handle file) override
    {
        const Error closed = real().close(file);
        return fails("close") ? error : closed;
    }
    Error takeAttributes(const QString& original, Handle copy) override
    {
        if (noSecurity)
            return kNoSecurity;
        return answer("takeAttributes", [&] { return real().takeAttributes(original, copy); });
    }
    Error setPermissions(Handle copy, std::uint32_t mode, std::int64_t owner, std::int64_t group) override
    {
        if (noSecurity)
            return kNoSecurity;
        return answer("setPermissions", [&] { return real().setPermissions(copy, mode, owner, group); });
    }
    Error replace(const QString& from, const QString& to, bool keepingAttributes) override
    {
        if (appendOnly)
            return real().accessDenied();
        if (held("replace"))
            return kHeld;
        if (keepingAttributes && replacing)
            replacing(from);
        if (keepingAttributes && replaceOutcome != ReplaceOutcome::AsTheSystemDoes && !failed) {
            failed = true;
            return documentedOutcome(from, to);
        }
        return answer("replace", [&] { return real().replace(from, to, keepingAttributes); });
    }
    Error flushFolder(const QString& folder, const QString& placed) override
    {
        if (held("flushFolder"))
            return kHeld;
        return answer("flushFolder", [&] { return real().flushFolder(folder, placed); });
    }
    Error remove(const QString& path) override
    {
        if (appendOnly)
            return real().accessDenied();
        return answer("remove", [&] { return real().remove(path); });
    }
    Error list(const QString& folder, const std::function<void(const QString&)>& found) override
    {
        return answer("list", [&] { return real().list(folder, found); });
    }
    // The platform's own reading of every error, so that its sorting is
    // what the cases try; elsewhere ReplaceFileW's errors, given a backup
    // name, read as Windows sorts them.
    ErrorKind kindOf(Error e) override
    {
#if !defined(_WIN32)
        if (e == kUnableToRemoveReplaced || e == kUnableToMoveReplacement)
            return ErrorKind::Busy;
        if (e == kUnableToMoveReplacement2)
            return ErrorKind::Displaced;
#endif
        return real().kindOf(e);
    }
    bool keepsNoPermissions(Error e) override { return real().keepsNoPermissions(e); }
    bool offersNoLocks(Error e) override { return real().offersNoLocks(e); }
    Error diskFull() override { return real().diskFull(); }
    Error tooLarge() override { return real().tooLarge(); }
    Error linkLoop() override { return real().linkLoop(); }
    Error accessDenied() override { return real().accessDenied(); }
    QString reason(Error e) override
    {
        if (e == kUnableToRemoveReplaced || e == kUnableToMoveReplacement || e == kUnableToMoveReplacement2)
            return QStringLiteral("ReplaceFileW %1").arg(e);
        return real().reason(e);
    }

private:
    bool carryingOut_ = false;
    static FileSystem& real() { return platformFileSystem(); }
    template <typename Call> Error answer(const char* name, const Call& call)
    {
        if (!fails(name))
            return call();
        if (carriedOut) {
            carryingOut_ = true;
            call();
            carryingOut_ = false;
        }
        return error;
    }
    Error sized(Error error, Status& status) const
    {
        if (sizeZero)
            status.size = 0;
        return error;
    }
    bool fails(const char* call)
    {
        const int number = ++calls[QString::fromLatin1(call)];
        const bool now = kind == QLatin1String(call) && (number == failing || (persistent && number > failing));
        failed |= now;
        return now;
    }
    Error lockHeld() { return kLockHeld; }
    bool held(const char* call)
    {
        if (heldKind != QLatin1String(call) || ++heldCalls_ < heldFrom || heldTries == 0)
            return false;
        --heldTries;
        return true;
    }
    // What ReplaceFileW, given a backup name, documents for each error
    // (Microsoft's page of the function): 1175, the replaced file could not
    // be deleted, and 1176, the replacement could not be renamed: both keep
    // their names; 1177, the replacement keeps its name and the replaced
    // file is under the backup name.
    Error documentedOutcome(const QString& replacement, const QString& replaced)
    {
        switch (replaceOutcome) {
        case ReplaceOutcome::AsTheSystemDoes:
        case ReplaceOutcome::UnableToRemoveReplaced:
            return kUnableToRemoveReplaced;
        case ReplaceOutcome::UnableToMoveReplacement:
            return kUnableToMoveReplacement;
        case ReplaceOutcome::UnableToMoveReplacement2:
            QFile::rename(replaced, replacedCopyOf(replacement));
            return kUnableToMoveReplacement2;
        }
        return kUnableToRemoveReplaced;
    }
    int heldCalls_ = 0;
};

const QByteArray kOld = QByteArray("12\r\n21\r\n0\r\n42\r\n36\r\n24\r\n0.02\r\n3\r\n2\r\n0.005\r\n2\r\n");
const QByteArray kNew = "8\r\n11\r\n5\r\n\r\n\r\n\r\n\r\n10\r\n0\r\n\r\n1.5\r\n";
const QByteArray kForeign = QByteArray("quelqu'un d'autre\n").repeated(20);
const QByteArray kOlderBackup = "older backup";

// How a save starts: what the folder holds and what was found at start.
enum class Setup {
    NewFile,       // nothing there: a new file
    OurFile,       // our own settings, replaced whole
    ForeignRead,   // somebody's file, read at start: kept as the backup first
    ForeignUnread, // somebody's file that could not be read: copied as the backup
    SecondName,    // a file with another name: rewritten in place
};

struct Folder {
    std::unique_ptr<QTemporaryDir> directory = std::make_unique<QTemporaryDir>();
    QString path(const QString& name) const { return directory->filePath(name); }
};

void put(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QMap<QString, QByteArray> snapshot(const QString& folder)
{
    QMap<QString, QByteArray> files;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        QFile file(dir.filePath(name));
        files[name] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<not a readable file>");
    }
    return files;
}

bool secondName(const QString& existing, const QString& other)
{
#if defined(_WIN32)
    return CreateHardLinkW(QDir::toNativeSeparators(other).toStdWString().c_str(),
        QDir::toNativeSeparators(existing).toStdWString().c_str(), nullptr);
#else
    return ::link(QFile::encodeName(existing).constData(), QFile::encodeName(other).constData()) == 0;
#endif
}

// Lays the folder out for `setup`; returns what was found at start.
Found lay(const Folder& folder, Setup setup)
{
    const QString file = folder.path(QStringLiteral("UserCfg.txt"));
    switch (setup) {
    case Setup::NewFile:
        return Found{};
    case Setup::OurFile:
        put(file, kOld);
        return Found{Found::State::Read, kOld, true};
    case Setup::ForeignRead:
        put(file, kForeign);
        put(file + QStringLiteral(".bak"), kOlderBackup);
        return Found{Found::State::Read, kForeign, false};
    case Setup::ForeignUnread:
        put(file, kForeign);
        return Found{Found::State::Unread, {}, false};
    case Setup::SecondName:
        put(file, kOld);
        if (!secondName(file, folder.path(QStringLiteral("autre-nom.txt"))))
            qWarning("no second name could be made");
        return Found{Found::State::Read, kOld, true};
    }
    return Found{};
}

QByteArray foundBytes(Setup setup)
{
    switch (setup) {
    case Setup::NewFile:
        return {};
    case Setup::OurFile:
    case Setup::SecondName:
        return kOld;
    case Setup::ForeignRead:
    case Setup::ForeignUnread:
        return kForeign;
    }
    return {};
}

const std::vector<std::pair<const char*, Setup>> kSetups{{"new file", Setup::NewFile}, {"our file", Setup::OurFile},
    {"foreign file read", Setup::ForeignRead}, {"foreign file unread", Setup::ForeignUnread},
    {"second name", Setup::SecondName}};

// A `_data()` table of one row for each way the file may be found.
void addRowPerSetup()
{
    QTest::addColumn<int>("setup");
    for (const auto& [setupName, setup] : kSetups)
        QTest::newRow(setupName) << int(setup);
}

// How many calls of each kind a save makes from `setup` when nothing fails.
QMap<QString, int> callsOfASave(Setup setup)
{
    Folder folder;
    Found found = lay(folder, setup);
    FailingFileSystem counting;
    save(folder.path(QStringLiteral("UserCfg.txt")), kNew, found, counting);
    return counting.calls;
}

QMap<QString, int> callsOfARead()
{
    Folder folder;
    put(folder.path(QStringLiteral("UserCfg.txt")), kOld);
    FailingFileSystem counting;
    read(folder.path(QStringLiteral("UserCfg.txt")), counting);
    return counting.calls;
}

#if !defined(_WIN32)
// The calls a sound save makes from each setup, step by step as save.cpp
// takes them, each of which may be interrupted.
using Calls = QMap<QString, int>;

Calls operator+(Calls calls, const Calls& more)
{
    for (auto call = more.cbegin(); call != more.cend(); ++call)
        calls[call.key()] += call.value();
    return calls;
}

// Where the name leads and what the backup's name holds (a status each), and
// whether each of their folders lets a name go.
const Calls kLook{{"status", 2}, {"folderLetsGo", 2}};
// An existing file: whether the user may write it; opened, locked, then what
// was locked and what the name leads to now, to know they are the file looked
// at; closed once the save is over.
const Calls kLock{{"mayWrite", 1}, {"open", 1}, {"tryLock", 1}, {"statusOf", 1}, {"status", 1}, {"close", 1}};
// Its bytes now, to its end (the data, then the read that meets the end),
// compared with those read at start or last written: another program's
// change would be lost otherwise.
const Calls kCompare{{"read", 2}};
// A new file beside the file or the backup: stale temporaries listed, the
// file created, written, flushed, looked at as it is (should the rename then
// report a failure, whether the name leads to it all the same), closed,
// renamed into place, the folder flushed, and what the name now holds looked
// at, to know that file as the program's own at the next save.
const Calls kNewFile{{"list", 1}, {"open", 1}, {"write", 1}, {"flush", 1}, {"statusOf", 1}, {"close", 1},
    {"replace", 1}, {"flushFolder", 1}, {"status", 1}};
// The new file given what the old one has beyond its bytes.
const Calls kDressed{{"takeAttributes", 1}};

QMap<QString, int> callsOfASoundSave(Setup setup)
{
    switch (setup) {
    case Setup::NewFile:
        return kLook + kNewFile;
    case Setup::OurFile:
        return kLook + kLock + kCompare + kNewFile + kDressed;
    // The backup, written from what was read, over an older backup the user
    // may write; then the file.
    case Setup::ForeignRead:
        return kLook + Calls{{"mayWrite", 1}} + kLock + kCompare + kNewFile + kDressed + kNewFile + kDressed;
    // Too large to have been read: not compared by its bytes. The backup is
    // copied from the locked file: where its data lies, that stretch read,
    // then read on until a read meets the end (whatever size was reported),
    // and its length set.
    case Setup::ForeignUnread:
        return kLook + kLock + kNewFile + kDressed + Calls{{"dataAfter", 1}, {"read", 2}, {"shorten", 1}} + kNewFile
            + kDressed;
    // In place: the old bytes read to their end, to be put back on failure;
    // the new ones written, flushed, the file cut, flushed again; what the
    // name now holds looked at.
    case Setup::SecondName:
        return kLook + kLock + kCompare + Calls{{"read", 2}, {"write", 1}, {"flush", 2}, {"shorten", 1}, {"status", 1}};
    }
    return {};
}

// A call the system may carry out and then report interrupted. Not read nor
// write, which report EINTR only when nothing was transferred.
bool mayBeCarriedOutThenInterrupted(const QString& kind)
{
    return kind != QLatin1String("read") && kind != QLatin1String("write");
}
#endif

} // namespace

class FailingCallsTest : public QObject {
    Q_OBJECT

private slots:
    void saveStaysSound_data()
    {
        QTest::addColumn<int>("setup");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("failing");
        QTest::addColumn<qint64>("error");
        for (const auto& [setupName, setup] : kSetups) {
            const QMap<QString, int> calls = callsOfASave(setup);
            for (auto call = calls.cbegin(); call != calls.cend(); ++call)
                for (int number = 1; number <= call.value(); ++number)
                    for (const Injected& injected : errors())
                        QTest::addRow("%s: %s #%d, %s", setupName, qPrintable(call.key()), number, injected.name)
                            << int(setup) << call.key() << number << qint64(injected.error);
        }
    }

    // The file holds the old bytes or the new ones, whole; the backup holds
    // what was found wherever one is kept; no temporary stays; nothing else
    // changes; and the save says it failed exactly when the new bytes are
    // not there, with the system's reason.
    void saveStaysSound()
    {
        QFETCH(int, setup);
        QFETCH(QString, kind);
        QFETCH(int, failing);
        QFETCH(qint64, error);
        const Setup how = Setup(setup);
        Folder folder;
        QVERIFY(folder.directory->isValid());
        Found found = lay(folder, how);
        const QMap<QString, QByteArray> before = snapshot(folder.directory->path());
        const QString file = folder.path(QStringLiteral("UserCfg.txt"));
        FailingFileSystem system;
        system.kind = kind;
        system.failing = failing;
        system.error = error;

        const Failure failure = save(file, kNew, found, system);

        QVERIFY(system.failed);
        QMap<QString, QByteArray> after = snapshot(folder.directory->path());
        const QByteArray now = after.value(QStringLiteral("UserCfg.txt"), QByteArray("<none>"));
        const QByteArray old = how == Setup::NewFile ? QByteArray("<none>") : foundBytes(how);
        QVERIFY2(now == kNew || now == old, now.constData());
        // Only a failed flush of the folder leaves the new bytes in place
        // while the save says they may not survive a power cut.
        if (failure)
            QVERIFY2(now == old || kind == QLatin1String("flushFolder"), qPrintable(*failure));
        else
            QCOMPARE(now, kNew);
        if (failure)
            QVERIFY2(failure->contains(platformFileSystem().reason(error)) && failure->contains(u"UserCfg.txt"),
                qPrintable(*failure));

        const QString backup = QStringLiteral("UserCfg.txt.bak");
        const bool keepsBackup = how == Setup::ForeignRead || how == Setup::ForeignUnread;
        if (keepsBackup && (!failure || after.contains(backup)))
            QVERIFY2(after.value(backup) == foundBytes(how) || (failure && after.value(backup) == before.value(backup)),
                after.value(backup).constData());
        if (how == Setup::SecondName)
            QCOMPARE(after.value(QStringLiteral("autre-nom.txt")), now);

        // Nothing else: no temporary, no other name touched.
        after.remove(QStringLiteral("UserCfg.txt"));
        after.remove(QStringLiteral("autre-nom.txt"));
        if (keepsBackup)
            after.remove(backup);
        QMap<QString, QByteArray> others = before;
        others.remove(QStringLiteral("UserCfg.txt"));
        others.remove(QStringLiteral("autre-nom.txt"));
        others.remove(backup);
        QCOMPARE(after, others);
    }

    void appendOnlyFolder_data()
    {
        QTest::addColumn<int>("setup");
        QTest::addColumn<bool>("olderBackup");
        for (const auto& [setupName, setup] : kSetups)
            if (setup != Setup::ForeignUnread)
                QTest::newRow(setupName) << int(setup) << (setup == Setup::ForeignRead);
        QTest::newRow("foreign file read, no older backup") << int(Setup::ForeignRead) << false;
    }

    // Where nothing may be renamed or removed, a temporary would stay for
    // good: the files are written under their own names. The backup is
    // never written into a file that is there already: an older one stays,
    // and nothing is saved.
    void appendOnlyFolder()
    {
        QFETCH(int, setup);
        QFETCH(bool, olderBackup);
        const Setup how = Setup(setup);
        Folder folder;
        Found found = lay(folder, how);
        if (!olderBackup)
            QFile::remove(folder.path(QStringLiteral("UserCfg.txt.bak")));
        const QMap<QString, QByteArray> before = snapshot(folder.directory->path());
        FailingFileSystem system;
        system.appendOnly = true;

        const Failure failure = save(folder.path(QStringLiteral("UserCfg.txt")), kNew, found, system);

        QMap<QString, QByteArray> after = snapshot(folder.directory->path());
        if (olderBackup) {
            QVERIFY(failure);
            QVERIFY2(failure->contains(u"UserCfg.txt.bak"), qPrintable(*failure));
            QCOMPARE(after, before);
            return;
        }
        QVERIFY2(!failure, qPrintable(failure.value_or(QString())));
        QCOMPARE(after.take(QStringLiteral("UserCfg.txt")), kNew);
        if (how == Setup::ForeignRead)
            QCOMPARE(after.take(QStringLiteral("UserCfg.txt.bak")), kForeign);
        if (how == Setup::SecondName)
            QCOMPARE(after.take(QStringLiteral("autre-nom.txt")), kNew);
        QCOMPARE(after, (QMap<QString, QByteArray>()));
    }

    void faultThatPersists_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("from");
        QTest::newRow("every flush") << "flush" << 1;
        QTest::newRow("every flush after the new bytes reached the disk") << "flush" << 2;
        QTest::newRow("every shorten") << "shorten" << 1;
    }

    // A disk gone bad fails the put-back too: the sentence says that the old
    // content could not be put back, and the file holds the old bytes or the
    // new ones, never a mix of lengths nobody wrote.
    void faultThatPersists()
    {
        QFETCH(QString, kind);
        QFETCH(int, from);
        Folder folder;
        Found found = lay(folder, Setup::SecondName);
        FailingFileSystem system;
        system.kind = kind;
        system.failing = from;
        system.persistent = true;
        system.error = platformFileSystem().diskFull();

        const Failure failure = save(folder.path(QStringLiteral("UserCfg.txt")), kNew, found, system);

        QVERIFY(failure);
        QVERIFY2(failure->contains(u"le contenu d'avant n'a pas pu être remis"), qPrintable(*failure));
        const QByteArray now = snapshot(folder.directory->path()).value(QStringLiteral("UserCfg.txt"));
        QVERIFY2(now == kOld || now == kNew, now.constData());
    }

    void replaceFileOutcomes_data()
    {
        QTest::addColumn<int>("setup");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<bool>("moveFails");
        for (const auto& [setupName, setup] : kSetups) {
            if (setup != Setup::OurFile && setup != Setup::ForeignRead)
                continue;
            QTest::addRow("%s: 1175", setupName) << int(setup) << int(ReplaceOutcome::UnableToRemoveReplaced) << false;
            QTest::addRow("%s: 1176", setupName) << int(setup) << int(ReplaceOutcome::UnableToMoveReplacement) << false;
            QTest::addRow("%s: 1177", setupName)
                << int(setup) << int(ReplaceOutcome::UnableToMoveReplacement2) << false;
            QTest::addRow("%s: 1177, the move fails too", setupName)
                << int(setup) << int(ReplaceOutcome::UnableToMoveReplacement2) << true;
        }
    }

    // The documented outcomes of ReplaceFileW's own errors, given a backup
    // name: after 1175 and 1176 nothing moved, and the replace is made again
    // (their cause is most often a program holding one of the files); after
    // 1177 the new file is moved into place and the old one, under the
    // backup name, removed. Where the new one cannot be moved, the sentence
    // names where both are, and a save hours later removes neither.
    void replaceFileOutcomes()
    {
        QFETCH(int, setup);
        QFETCH(int, outcome);
        QFETCH(bool, moveFails);
        const Setup how = Setup(setup);
        Folder folder;
        Found found = lay(folder, how);
        const QString file = folder.path(QStringLiteral("UserCfg.txt"));
        FailingFileSystem system;
        system.replaceOutcome = ReplaceOutcome(outcome);
        if (moveFails) {
            system.kind = QStringLiteral("replace");
            system.failing = how == Setup::ForeignRead ? 2 : 1; // the backup's own replace comes first
            system.error = platformFileSystem().accessDenied();
        }

        const Failure failure = save(file, kNew, found, system);

        QMap<QString, QByteArray> after = snapshot(folder.directory->path());
        if (how == Setup::ForeignRead)
            QCOMPARE(after.take(QStringLiteral("UserCfg.txt.bak")), kForeign);
        if (!moveFails) {
            QVERIFY2(!failure, qPrintable(failure.value_or(QString())));
            QCOMPARE(after.take(QStringLiteral("UserCfg.txt")), kNew);
            QCOMPARE(after, (QMap<QString, QByteArray>()));
            return;
        }
        QVERIFY(failure);
        QVERIFY(!after.contains(QStringLiteral("UserCfg.txt")));
        QCOMPARE(after.size(), 2);
        const QString temporary = after.firstKey();
        const QString old = replacedCopyOf(temporary);
        QCOMPARE(after.value(temporary), kNew);
        QCOMPARE(after.value(old), foundBytes(how));
        for (const QString& name : {temporary, old})
            QVERIFY2(failure->contains(QStringLiteral("« %1 »").arg(QDir::toNativeSeparators(folder.path(name)))),
                qPrintable(*failure));

        // Both are the only copies of something: no later save removes them.
        FailingFileSystem later;
        later.hoursLater = 2;
        Found next = Found::ours();
        QVERIFY(!save(file, kNew + "2", next, later));
        after = snapshot(folder.directory->path());
        QCOMPARE(after.value(temporary), kNew);
        QCOMPARE(after.value(old), foundBytes(how));
    }

    void heldByAnotherProgram_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("from");
        QTest::addColumn<bool>("letsGo");
        QTest::addColumn<QString>("outcome"); // when it never lets go: "untouched" or "in place"
        // With a foreign file read at start: the file's open, the backup's
        // move, the replace, the flush after it. (A new file, made under a
        // name nobody has, cannot be held.)
        QTest::newRow("the file's open") << "open" << 1 << true << "untouched";
        QTest::newRow("the backup's move") << "replace" << 1 << true << "untouched";
        QTest::newRow("the replace") << "replace" << 2 << true << "in place";
        QTest::newRow("the flush after the replace") << "flushFolder" << 2 << true << "";
        QTest::newRow("the file's open, never let go") << "open" << 1 << false << "untouched";
        QTest::newRow("the backup's move, never let go") << "replace" << 1 << false << "untouched";
        QTest::newRow("the replace, never let go") << "replace" << 2 << false << "in place";
    }

    // Another program holding the file or the save's new files for a moment
    // (a scanner, the search indexer, a sync client; on POSIX a lease being
    // given back) is waited for, as a lock is, at every open, move and
    // replace: the save then goes on as if nothing had held it. Held past
    // the wait, the save fails with the file untouched, or a replace becomes
    // a rewrite in place.
    void heldByAnotherProgram()
    {
        QFETCH(QString, kind);
        QFETCH(int, from);
        QFETCH(bool, letsGo);
        QFETCH(QString, outcome);
        Folder folder;
        Found found = lay(folder, Setup::ForeignRead);
        const QString file = folder.path(QStringLiteral("UserCfg.txt"));
        const QMap<QString, QByteArray> before = snapshot(folder.directory->path());
        Status old;
        QCOMPARE(platformFileSystem().status(file, old), Error(0));
        FailingFileSystem system;
        system.heldKind = kind;
        system.heldFrom = from;
        system.heldTries = letsGo ? 5 : 1000;

        const Failure failure = save(file, kNew, found, system);

        QVERIFY(system.calls.value(QStringLiteral("pause")) > 0);
        QMap<QString, QByteArray> after = snapshot(folder.directory->path());
        if (!letsGo && outcome == QLatin1String("untouched")) {
            QVERIFY(failure);
            QVERIFY2(failure->contains(platformFileSystem().reason(kHeld)), qPrintable(*failure));
            QCOMPARE(after, before);
            return;
        }
        QVERIFY2(!failure, qPrintable(failure.value_or(QString())));
        QCOMPARE(after.take(QStringLiteral("UserCfg.txt")), kNew);
        QCOMPARE(after.take(QStringLiteral("UserCfg.txt.bak")), kForeign);
        QCOMPARE(after, (QMap<QString, QByteArray>()));
        // Replaced whole, a new file, unless it was held past the wait.
        Status now;
        QCOMPARE(platformFileSystem().status(file, now), Error(0));
        QCOMPARE(now.file == old.file, !letsGo && outcome == QLatin1String("in place"));
    }

#if defined(_WIN32)
    void realHolder_data()
    {
        QTest::addColumn<QString>("held"); // "file" or "new file"
        QTest::addColumn<bool>("letsGo");
        QTest::newRow("the file, let go") << "file" << true;
        QTest::newRow("the new file, let go") << "new file" << true;
        QTest::newRow("the file, never let go") << "file" << false;
        QTest::newRow("the new file, never let go") << "new file" << false;
    }

    // Another program opens the file, or the save's new file once it is
    // written, sharing nothing (as a scanner may): Windows' own sharing
    // violation is awaited; let go, the file is replaced whole. Held past the
    // wait, the save fails with the file untouched, or the file takes the new
    // bytes in place.
    void realHolder()
    {
        QFETCH(QString, held);
        QFETCH(bool, letsGo);
        Folder folder;
        Found found = lay(folder, Setup::OurFile);
        const QString file = folder.path(QStringLiteral("UserCfg.txt"));
        Status old;
        QCOMPARE(platformFileSystem().status(file, old), Error(0));
        HANDLE holder = INVALID_HANDLE_VALUE;
        const auto hold = [&](const QString& path) {
            holder = CreateFileW(QDir::toNativeSeparators(path).toStdWString().c_str(), GENERIC_READ, 0, nullptr,
                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        };
        const auto letGo = [&] {
            if (holder != INVALID_HANDLE_VALUE)
                CloseHandle(holder);
            holder = INVALID_HANDLE_VALUE;
        };
        FailingFileSystem system;
        if (held == QLatin1String("file"))
            hold(file);
        else
            system.replacing = [&](const QString& from) {
                if (system.calls.value(QStringLiteral("pause")) == 0)
                    hold(from);
            };
        if (letsGo)
            system.paused = letGo;

        const Failure failure = save(file, kNew, found, system);
        const bool wasHeld = system.calls.value(QStringLiteral("pause")) > 0;
        letGo();

        QVERIFY(wasHeld);
        QMap<QString, QByteArray> after = snapshot(folder.directory->path());
        if (!letsGo && held == QLatin1String("file")) {
            QVERIFY(failure);
            QVERIFY2(failure->contains(platformFileSystem().reason(ERROR_SHARING_VIOLATION)), qPrintable(*failure));
            QCOMPARE(after, (QMap<QString, QByteArray>{{ QStringLiteral("UserCfg.txt"), kOld }}));
            return;
        }
        QVERIFY2(!failure, qPrintable(failure.value_or(QString())));
        QCOMPARE(after.take(QStringLiteral("UserCfg.txt")), kNew);
        Status now;
        QCOMPARE(platformFileSystem().status(file, now), Error(0));
        QCOMPARE(now.file == old.file, !letsGo);
        if (letsGo) {
            QCOMPARE(after, (QMap<QString, QByteArray>()));
            return;
        }
        // The new file, held still, could not be removed either: a later
        // save removes it once it is stale.
        QCOMPARE(after.size(), 1);
        QVERIFY(after.firstKey().startsWith(temporaryPrefix(QStringLiteral("UserCfg.txt"))));
        FailingFileSystem later;
        later.hoursLater = 2;
        QVERIFY(!save(file, kNew, found, later));
        QCOMPARE(snapshot(folder.directory->path()),
            (QMap<QString, QByteArray>{
                { QStringLiteral("UserCfg.txt"),
                    kNew }}));
    }
#endif

    // Another user's backup is never replaced, nor their temporaries
    // removed, however old; the user's own stale ones are.
    void otherUsersFiles()
    {
        Folder folder;
        Found found = lay(folder, Setup::ForeignRead);
        const QString file = folder.path(QStringLiteral("UserCfg.txt"));
        const QString mine = QStringLiteral(".profchamp-UserCfg.txt.aB3dE5");
        const QString theirs = QStringLiteral(".profchamp-UserCfg.txt.fG7hI9");
        const QString theirBackup = QStringLiteral(".profchamp-UserCfg.txt.bak.jK1lM2");
        for (const QString& name : {mine, theirs, theirBackup})
            put(folder.path(name), "x");
        FailingFileSystem system;
        system.othersFiles = QStringList{theirs, theirBackup, QStringLiteral("UserCfg.txt.bak")};
        system.hoursLater = 2;
        const QMap<QString, QByteArray> before = snapshot(folder.directory->path());

        const Failure refused = save(file, kNew, found, system);

        QVERIFY(refused);
        QVERIFY2(refused->contains(QDir::toNativeSeparators(file + QStringLiteral(".bak"))), qPrintable(*refused));
        QCOMPARE(snapshot(folder.directory->path()), before);

        // Once the backup is the user's own: saved, only the user's stale
        // temporary gone.
        system.othersFiles.removeLast();
        QVERIFY(!save(file, kNew, found, system));
        QMap<QString, QByteArray> after = snapshot(folder.directory->path());
        QCOMPARE(after.take(QStringLiteral("UserCfg.txt")), kNew);
        QCOMPARE(after.take(QStringLiteral("UserCfg.txt.bak")), kForeign);
        QCOMPARE(after, (QMap<QString, QByteArray>{{theirs, "x"}, {theirBackup, "x"}}));
    }

    void volumeWithoutSecurity_data()
    {
        addRowPerSetup();
    }

    // A volume that keeps no security (FAT32 or exFAT; a POSIX file system
    // without permissions): the new files cannot be given any, and are
    // saved all the same.
    void volumeWithoutSecurity()
    {
        QFETCH(int, setup);
        const Setup how = Setup(setup);
        Folder folder;
        Found found = lay(folder, how);
        FailingFileSystem system;
        system.noSecurity = true;

        const Failure failure = save(folder.path(QStringLiteral("UserCfg.txt")), kNew, found, system);

        QVERIFY2(!failure, qPrintable(failure.value_or(QString())));
        QMap<QString, QByteArray> after = snapshot(folder.directory->path());
        QCOMPARE(after.take(QStringLiteral("UserCfg.txt")), kNew);
        if (how == Setup::ForeignRead || how == Setup::ForeignUnread)
            QCOMPARE(after.take(QStringLiteral("UserCfg.txt.bak")), kForeign);
        if (how == Setup::SecondName)
            QCOMPARE(after.take(QStringLiteral("autre-nom.txt")), kNew);
        QCOMPARE(after, (QMap<QString, QByteArray>()));
    }

    void lockNeverGranted_data()
    {
        QTest::addColumn<int>("setup");
        for (const auto& [setupName, setup] : kSetups)
            if (setup != Setup::NewFile)
                QTest::newRow(setupName) << int(setup);
    }

    // Another program holds a lock on the file and keeps it: the save gives
    // up (the wait is bounded) and says so, nothing changed.
    void lockNeverGranted()
    {
        QFETCH(int, setup);
        Folder folder;
        Found found = lay(folder, Setup(setup));
        const QMap<QString, QByteArray> before = snapshot(folder.directory->path());
        FailingFileSystem system;
        system.lockedElsewhere = true;

        const Failure failure = save(folder.path(QStringLiteral("UserCfg.txt")), kNew, found, system);

        QVERIFY(failure);
        QVERIFY2(failure->contains(u"verrouillé par un autre programme"), qPrintable(*failure));
        QCOMPARE(snapshot(folder.directory->path()), before);
        QVERIFY(system.calls.value(QStringLiteral("pause")) > 0);
    }

    void secondSaveKeepsTheFirstBackup_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("failing");
        QTest::addColumn<bool>("placed");
        // The backup's own flush of the folder comes first.
        QTest::newRow("folder flush after the rename") << "flushFolder" << 2 << true;
        // The backup's copy is the first write; another program then writes the file.
        QTest::newRow("the new file's write, then another program's") << "write" << 2 << false;
    }

    // A save that fails after the backup was kept, then a second one: the
    // backup still holds what was found at start, never what came after.
    void secondSaveKeepsTheFirstBackup()
    {
        QFETCH(QString, kind);
        QFETCH(int, failing);
        QFETCH(bool, placed);
        Folder folder;
        Found found = lay(folder, Setup::ForeignUnread);
        FailingFileSystem system;
        system.kind = kind;
        system.failing = failing;
        system.error = platformFileSystem().diskFull();
        const QString file = folder.path(QStringLiteral("UserCfg.txt"));

        const Failure first = save(file, kNew, found, system);
        QVERIFY(first);
        QCOMPARE(first->contains(u"le nouveau contenu est en place"), placed);
        QCOMPARE(found.restored, placed);
        // Not in place, the file is still somebody's: another program writing
        // it now leaves two contents to keep, and one backup, which already
        // holds the first. Nothing is replaced.
        const QByteArray since = "written since by another program";
        if (!placed)
            put(file, since);
        FailingFileSystem again;
        const Failure second = save(file, kNew + "2", found, again);
        QCOMPARE(bool(second), !placed);
        if (second)
            QVERIFY2(second->contains(u"garde déjà le fichier trouvé avant"), qPrintable(*second));

        const QMap<QString, QByteArray> after = snapshot(folder.directory->path());
        QCOMPARE(after.value(QStringLiteral("UserCfg.txt.bak")), kForeign);
        QCOMPARE(after.value(QStringLiteral("UserCfg.txt")), placed ? kNew + "2" : since);
    }

    void fileSystemWithoutLocks_data()
    {
        QTest::addColumn<int>("setup");
        QTest::addColumn<qint64>("error");
#if defined(_WIN32)
        const std::vector<Injected> noLocks{{"invalid function", ERROR_INVALID_FUNCTION},
            { "not supported",
                ERROR_NOT_SUPPORTED }};
#else
        const std::vector<Injected> noLocks{{"ENOLCK", ENOLCK}, {"EOPNOTSUPP", EOPNOTSUPP}, {"ENOSYS", ENOSYS}};
#endif
        for (const auto& [setupName, setup] : kSetups)
            if (setup != Setup::NewFile)
                for (const Injected& injected : noLocks)
                    QTest::addRow("%s: %s", setupName, injected.name) << int(setup) << qint64(injected.error);
    }

    // A file system that offers no locks at all (NFS without its lock
    // manager, many user-space file systems): the save goes on without one,
    // at once, and keeps what it must.
    void fileSystemWithoutLocks()
    {
        QFETCH(int, setup);
        QFETCH(qint64, error);
        const Setup how = Setup(setup);
        Folder folder;
        Found found = lay(folder, how);
        const QMap<QString, QByteArray> before = snapshot(folder.directory->path());
        FailingFileSystem system;
        system.lockAnswer = error;

        const Failure failure = save(folder.path(QStringLiteral("UserCfg.txt")), kNew, found, system);

        QVERIFY2(!failure, qPrintable(failure.value_or(QString())));
        QCOMPARE(system.calls.value(QStringLiteral("pause")), 0);
        QMap<QString, QByteArray> after = snapshot(folder.directory->path());
        QMap<QString, QByteArray> expected = before;
        expected[QStringLiteral("UserCfg.txt")] = kNew;
        if (how == Setup::ForeignRead || how == Setup::ForeignUnread)
            expected[QStringLiteral("UserCfg.txt.bak")] = foundBytes(how);
        if (how == Setup::SecondName)
            expected[QStringLiteral("autre-nom.txt")] = kNew;
        QCOMPARE(after, expected);
    }

    void renameCarriedOutButReportedFailed_data()
    {
        QTest::addColumn<int>("setup");
        QTest::addColumn<int>("failing");
        QTest::addColumn<qint64>("error");
#if defined(_WIN32)
        const std::vector<Injected> reported{{"file not found", ERROR_FILE_NOT_FOUND}, {"I/O error", ERROR_IO_DEVICE},
            { "network",
                ERROR_UNEXP_NET_ERR }};
#else
        // EINTR: made again, the rename finds its file gone, ENOENT.
        const std::vector<Injected> reported{{"ENOENT", ENOENT}, {"EIO", EIO}, {"EINTR", EINTR}};
#endif
        for (const Injected& injected : reported) {
            QTest::addRow("new file: %s", injected.name) << int(Setup::NewFile) << 1 << qint64(injected.error);
            QTest::addRow("our file: %s", injected.name) << int(Setup::OurFile) << 1 << qint64(injected.error);
            QTest::addRow("foreign file, the backup's rename: %s", injected.name)
                << int(Setup::ForeignRead) << 1 << qint64(injected.error);
            QTest::addRow("foreign file, the file's rename: %s", injected.name)
                << int(Setup::ForeignRead) << 2 << qint64(injected.error);
        }
    }

    // A rename carried out and then reported failed: the name leads to the
    // new file, so it is in place; the save goes on and says it saved, and
    // names nothing as left behind.
    void renameCarriedOutButReportedFailed()
    {
        QFETCH(int, setup);
        QFETCH(int, failing);
        QFETCH(qint64, error);
        const Setup how = Setup(setup);
        Folder folder;
        Found found = lay(folder, how);
        FailingFileSystem system;
        system.kind = QStringLiteral("replace");
        system.failing = failing;
        system.error = error;
        system.carriedOut = true;

        const Failure failure = save(folder.path(QStringLiteral("UserCfg.txt")), kNew, found, system);

        QVERIFY(system.failed);
        QVERIFY2(!failure, qPrintable(failure.value_or(QString())));
        QMap<QString, QByteArray> after = snapshot(folder.directory->path());
        QCOMPARE(after.take(QStringLiteral("UserCfg.txt")), kNew);
        if (how == Setup::ForeignRead)
            QCOMPARE(after.take(QStringLiteral("UserCfg.txt.bak")), kForeign);
        QCOMPARE(after, (QMap<QString, QByteArray>()));
    }

    void sizeReportedZero_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("failing");
        QTest::newRow("every read answers") << QString() << 0;
        QTest::newRow("a read past the reported size fails") << "read" << 2;
    }

    // A file system that reports a size of 0 for a file of 2 MiB it has not
    // fetched: the backup is read to the end all the same, and only once it
    // is whole is the file replaced; else the file stays as it is.
    void sizeReportedZero()
    {
        QFETCH(QString, kind);
        QFETCH(int, failing);
        Folder folder;
        const QString file = folder.path(QStringLiteral("UserCfg.txt"));
        const QByteArray large = kForeign.repeated(2 * 1024 * 1024 / kForeign.size() + 1);
        put(file, large);
        Found found{Found::State::Unread};
        FailingFileSystem system;
        system.sizeZero = true;
        system.kind = kind;
        system.failing = failing;
        system.error = platformFileSystem().diskFull();

        const Failure failure = save(file, kNew, found, system);

        QMap<QString, QByteArray> after = snapshot(folder.directory->path());
        if (kind.isEmpty()) {
            QVERIFY2(!failure, qPrintable(failure.value_or(QString())));
            QVERIFY(after.take(QStringLiteral("UserCfg.txt.bak")) == large);
            QCOMPARE(after.take(QStringLiteral("UserCfg.txt")), kNew);
        } else {
            QVERIFY(failure);
            QVERIFY2(failure->contains(u"copie de sauvegarde"), qPrintable(*failure));
            QVERIFY(after.take(QStringLiteral("UserCfg.txt")) == large);
        }
        QCOMPARE(after, (QMap<QString, QByteArray>()));
    }

    // A backup made under its own name in a folder that lets nothing be
    // removed, then failing: what stays is named.
    void leftBehindIsNamed()
    {
        Folder folder;
        Found found = lay(folder, Setup::ForeignRead);
        QFile::remove(folder.path(QStringLiteral("UserCfg.txt.bak")));
        FailingFileSystem system;
        system.appendOnly = true;
        system.kind = QStringLiteral("write");
        system.failing = 1;
        system.error = platformFileSystem().diskFull();

        const Failure failure = save(folder.path(QStringLiteral("UserCfg.txt")), kNew, found, system);

        QVERIFY(failure);
        QVERIFY2(failure->contains(QStringLiteral("« %1 » est resté")
                                       .arg(QDir::toNativeSeparators(folder.path(QStringLiteral("UserCfg.txt.bak"))))),
            qPrintable(*failure));
        QMap<QString, QByteArray> after = snapshot(folder.directory->path());
        QCOMPARE(after.take(QStringLiteral("UserCfg.txt")), kForeign);
        QCOMPARE(after.take(QStringLiteral("UserCfg.txt.bak")), QByteArray());
        QCOMPARE(after, (QMap<QString, QByteArray>()));
    }

#if !defined(_WIN32)
    // The calls stated above are the calls a save makes: none untried below.
    void soundSaveMakesTheStatedCalls_data()
    {
        addRowPerSetup();
    }
    void soundSaveMakesTheStatedCalls()
    {
        QFETCH(int, setup);
        QCOMPARE(callsOfASave(Setup(setup)), callsOfASoundSave(Setup(setup)));
    }

    void oneInterruptedCall_data()
    {
        QTest::addColumn<int>("setup");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("failing");
        QTest::addColumn<bool>("carriedOut");
        for (const auto& [setupName, setup] : kSetups) {
            const QMap<QString, int> calls = callsOfASoundSave(setup);
            for (auto call = calls.cbegin(); call != calls.cend(); ++call)
                for (int number = 1; number <= call.value(); ++number) {
                    QTest::addRow("%s: %s #%d", setupName, qPrintable(call.key()), number)
                        << int(setup) << call.key() << number << false;
                    if (mayBeCarriedOutThenInterrupted(call.key()))
                        QTest::addRow("%s: %s #%d carried out", setupName, qPrintable(call.key()), number)
                            << int(setup) << call.key() << number << true;
                }
        }
    }

    // One call interrupted by a signal (EINTR), before or after the system
    // carried it out: the save is made all the same, and leaves nothing it
    // made behind.
    void oneInterruptedCall()
    {
        QFETCH(int, setup);
        QFETCH(QString, kind);
        QFETCH(int, failing);
        QFETCH(bool, carriedOut);
        const Setup how = Setup(setup);
        Folder folder;
        Found found = lay(folder, how);
        const QMap<QString, QByteArray> before = snapshot(folder.directory->path());
        FailingFileSystem system;
        system.kind = kind;
        system.failing = failing;
        system.error = EINTR;
        system.carriedOut = carriedOut;

        const Failure failure = save(folder.path(QStringLiteral("UserCfg.txt")), kNew, found, system);

        QVERIFY(system.failed);
        QVERIFY2(!failure, qPrintable(failure.value_or(QString())));
        QMap<QString, QByteArray> after = snapshot(folder.directory->path());
        QMap<QString, QByteArray> expected = before;
        expected[QStringLiteral("UserCfg.txt")] = kNew;
        if (how == Setup::ForeignRead || how == Setup::ForeignUnread)
            expected[QStringLiteral("UserCfg.txt.bak")] = kForeign;
        if (how == Setup::SecondName)
            expected[QStringLiteral("autre-nom.txt")] = kNew;
        QCOMPARE(after, expected);
    }

    void readInterruptedOnce_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("failing");
        // Where the name leads, the one open, what it opened, its bytes to
        // the end, the close.
        const QMap<QString, int> calls{{"status", 1}, {"open", 1}, {"statusOf", 1}, {"read", 2}, { "close", 1 }};
        QCOMPARE(callsOfARead(), calls);
        for (auto call = calls.cbegin(); call != calls.cend(); ++call)
            for (int number = 1; number <= call.value(); ++number)
                QTest::addRow("%s #%d", qPrintable(call.key()), number) << call.key() << number;
    }

    // At start, one interrupted call loses nothing of what the file holds.
    void readInterruptedOnce()
    {
        QFETCH(QString, kind);
        QFETCH(int, failing);
        Folder folder;
        const QString file = folder.path(QStringLiteral("UserCfg.txt"));
        put(file, kOld);
        FailingFileSystem system;
        system.kind = kind;
        system.failing = failing;
        system.error = EINTR;

        const Found found = read(file, system);

        QVERIFY(system.failed);
        QCOMPARE(int(found.state), int(Found::State::Read));
        QCOMPARE(found.bytes, kOld);
    }
#endif

    // No memory to be had is a failed save with its sentence, never an
    // exception out of it.
    void outOfMemoryIsAFailedSave()
    {
        Folder folder;
        Found found = lay(folder, Setup::OurFile);
        FailingFileSystem system;
        system.outOfMemory = true;

        const Failure failure = save(folder.path(QStringLiteral("UserCfg.txt")), kNew, found, system);

        QVERIFY(failure);
        QVERIFY2(failure->contains(u"mémoire insuffisante"), qPrintable(*failure));
        QCOMPARE(
            snapshot(folder.directory->path()), (QMap<QString, QByteArray>{{QStringLiteral("UserCfg.txt"), kOld}}));
    }

    void readAtStart_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("failing");
        QTest::addColumn<qint64>("error");
        const QMap<QString, int> calls = callsOfARead();
        for (auto call = calls.cbegin(); call != calls.cend(); ++call)
            for (int number = 1; number <= call.value(); ++number)
                for (const Injected& injected : errors())
                    QTest::addRow("%s #%d, %s", qPrintable(call.key()), number, injected.name)
                        << call.key() << number << qint64(injected.error);
    }

    // A file there is never taken for no file: it is read whole, or known as
    // unread (and then kept as the backup at close).
    void readAtStart()
    {
        QFETCH(QString, kind);
        QFETCH(int, failing);
        QFETCH(qint64, error);
        Folder folder;
        const QString file = folder.path(QStringLiteral("UserCfg.txt"));
        put(file, kOld);
        FailingFileSystem system;
        system.kind = kind;
        system.failing = failing;
        system.error = error;

        const Found found = read(file, system);

        QVERIFY(found.state != Found::State::Nothing);
        if (found.state == Found::State::Read)
            QCOMPARE(found.bytes, kOld);
        QCOMPARE(snapshot(folder.directory->path()).value(QStringLiteral("UserCfg.txt")), kOld);
    }
};

QTEST_GUILESS_MAIN(FailingCallsTest)
#include "tst_failing_calls.moc"
