// The settings file's primitives on a Windows file system: a save replaces the
// whole file or nothing, and leaves no temporary behind either way.
#include "settings_file/reparse_points_windows.h"
#include "settings_file/settings_file.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <aclapi.h>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>
#include <windows.h>

namespace {

void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

void setReadOnly(const QString& path, bool readOnly)
{
    const std::wstring name = QDir::toNativeSeparators(path).toStdWString();
    SetFileAttributesW(name.c_str(), readOnly ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL);
}

// Reparse data as FSCTL_GET_REPARSE_POINT gives it (REPARSE_DATA_BUFFER):
// the tag, the length of what follows the header, a reserved word, the
// offsets and lengths in bytes of the substitute and print names, a symbolic
// link's flags, then the names.
QByteArray reparseData(DWORD tag, const QString& substitute, const QString& print, ULONG flags)
{
    const std::wstring names = substitute.toStdWString() + print.toStdWString();
    const auto bytes = [](auto value) { return QByteArray(reinterpret_cast<const char*>(&value), sizeof value); };
    QByteArray buffer = bytes(USHORT(0)) + bytes(USHORT(substitute.size() * 2)) + bytes(USHORT(substitute.size() * 2))
        + bytes(USHORT(print.size() * 2));
    if (tag == IO_REPARSE_TAG_SYMLINK)
        buffer += bytes(flags);
    buffer += QByteArray(reinterpret_cast<const char*>(names.data()), int(names.size() * 2));
    return bytes(ULONG(tag)) + bytes(USHORT(buffer.size())) + bytes(USHORT(0)) + buffer;
}

const QByteArray kOld = QByteArray("ancien contenu\r\n").repeated(50);
const QByteArray kNew = "0\r\n5\r\n3\r\n\r\n\r\n\r\n\r\n10\r\n0\r\n\r\n1.5\r\n";

} // namespace

class TestSettingsFileWindows : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> folder_;
    QString file_;

private slots:
    void init()
    {
        folder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(folder_->isValid());
        file_ = folder_->filePath("UserCfg.txt");
    }
    void cleanup()
    {
        setReadOnly(file_, false);
        folder_.reset();
    }

    // The window names the file bare, in the working folder.
    void replacesTheWholeFile_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::addColumn<bool>("bareName");
        QTest::newRow("new file") << false << false;
        QTest::newRow("longer old file") << true << false;
        QTest::newRow("new file, bare name") << false << true;
        QTest::newRow("longer old file, bare name") << true << true;
    }
    void replacesTheWholeFile()
    {
        QFETCH(bool, existing);
        QFETCH(bool, bareName);
        if (existing)
            writeFile(file_, kOld);
        const QString working = QDir::currentPath();
        if (bareName)
            QVERIFY(QDir::setCurrent(folder_->path()));
        const auto back = qScopeGuard([&] { QDir::setCurrent(working); });
        settings_file::writeBytes(bareName ? QStringLiteral("UserCfg.txt") : file_, kNew);
        QCOMPARE(contentOf(file_), kNew);
        QCOMPARE(entries(folder_->path()), QStringList{"UserCfg.txt"});
    }

    // Whatever stops the save, the old file stays as it was and the report
    // names the file.
    void failureKeepsTheOldFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("read-only file") << "read-only";
        QTest::newRow("folder of that name") << "folder";
        QTest::newRow("missing folder") << "missing folder";
    }
    void failureKeepsTheOldFile()
    {
        QFETCH(QString, kind);
        QString target = file_;
        if (kind == "read-only") {
            writeFile(file_, kOld);
            setReadOnly(file_, true);
        } else if (kind == "folder") {
            QVERIFY(QDir().mkdir(file_));
        } else {
            target = folder_->filePath("absent/UserCfg.txt");
        }
        const QStringList before = entries(folder_->path());

        QString report;
        try {
            settings_file::writeBytes(target, kNew);
        } catch (const std::runtime_error& error) {
            report = QString::fromStdString(error.what());
        }
        QVERIFY2(report.contains("UserCfg.txt"), qPrintable(report));
        QCOMPARE(entries(folder_->path()), before);
        if (kind == "read-only")
            QCOMPARE(contentOf(file_), kOld);
        if (kind == "folder")
            QVERIFY(QFileInfo(file_).isDir());
    }

    // A writer killed before its rename leaves its temporary: the next save
    // removes exactly those once they are old, and nothing else of the user's;
    // a fresh one is another instance's, about to be renamed.
    void removesStaleTemporaries()
    {
        const QStringList names{".profchamp-UserCfg.txt.00a3f9", ".profchamp-UserCfg.txt.bak.00b4e1",
            ".profchamp-UserCfg.txt.00c5d2", "UserCfg.txt.00a3f9", "UserCfg.txt.backup", ".profchamp-Autre.txt.00a3f9"};
        for (const QString& name : names)
            writeFile(folder_->filePath(name), "x");
        // All but the third untouched for a day.
        FILETIME now;
        GetSystemTimeAsFileTime(&now);
        ULARGE_INTEGER ticks{{now.dwLowDateTime, now.dwHighDateTime}};
        ticks.QuadPart -= 24ull * 3600ull * 10000000ull;
        const FILETIME dayOld{ticks.LowPart, ticks.HighPart};
        for (const QString& name : names) {
            if (name == names[2])
                continue;
            const std::wstring path = QDir::toNativeSeparators(folder_->filePath(name)).toStdWString();
            const HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            QVERIFY(file != INVALID_HANDLE_VALUE);
            QVERIFY(SetFileTime(file, nullptr, nullptr, &dayOld));
            CloseHandle(file);
        }
        writeFile(file_, kOld);
        settings_file::Found found{settings_file::Found::State::Read, kOld, false};
        QVERIFY(!settings_file::save(file_, kNew, found));
        QCOMPARE(entries(folder_->path()),
            QStringList({".profchamp-Autre.txt.00a3f9", ".profchamp-UserCfg.txt.00c5d2", "UserCfg.txt",
                "UserCfg.txt.00a3f9", "UserCfg.txt.backup", "UserCfg.txt.bak"}));
    }

    // Every name of a file with hard links sees the new content.
    void fileWithTwoNamesIsRewritten()
    {
        writeFile(file_, kOld);
        const QString other = folder_->filePath("autre-nom.txt");
        QVERIFY(CreateHardLinkW(QDir::toNativeSeparators(other).toStdWString().c_str(),
            QDir::toNativeSeparators(file_).toStdWString().c_str(), nullptr));
        settings_file::writeBytes(file_, kNew);
        QCOMPARE(contentOf(file_), kNew);
        QCOMPARE(contentOf(other), kNew);
        QCOMPARE(entries(folder_->path()), QStringList({"UserCfg.txt", "autre-nom.txt"}));
    }

    void readsOnlyDiskFilesOfBoundedSize_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qsizetype>("size"); // of the file's content; -1: read nothing
        QTest::newRow("settings") << "file" << qsizetype(kNew.size());
        QTest::newRow("empty") << "file" << qsizetype(0);
        QTest::newRow("largest") << "file" << settings_file::kMaxBytes;
        QTest::newRow("one byte too many") << "file" << settings_file::kMaxBytes + 1;
        QTest::newRow("missing") << "missing" << qsizetype(-1);
        QTest::newRow("folder") << "folder" << qsizetype(-1);
        QTest::newRow("device") << "device" << qsizetype(-1);
    }
    void readsOnlyDiskFilesOfBoundedSize()
    {
        QFETCH(QString, kind);
        QFETCH(qsizetype, size);
        QString path = file_;
        QByteArray content;
        if (kind == "file") {
            content = QByteArray(kNew).repeated(int(size / kNew.size() + 1)).left(size);
            writeFile(file_, content);
        } else if (kind == "folder") {
            QVERIFY(QDir().mkdir(file_));
        } else if (kind == "device") {
            path = "NUL";
        }
        const settings_file::Found read = settings_file::read(path);
        if (kind == "file" && size <= settings_file::kMaxBytes) {
            QCOMPARE(read.state, settings_file::Found::State::Read);
            QCOMPARE(read.bytes, content);
        } else {
            QCOMPARE(read.state,
                kind == "missing" ? settings_file::Found::State::Nothing : settings_file::Found::State::Unread);
        }
    }

    void keepsABackupByteForByte()
    {
        const QByteArray odd("ligne\rsans\0fin\n\xff", 16);
        // Another program has written odd since this one read its file; an
        // older backup is there.
        writeFile(file_, odd);
        writeFile(file_ + ".bak", "older backup");
        settings_file::Found found{settings_file::Found::State::Read, kOld, false};
        QVERIFY(!settings_file::save(file_, kNew, found));
        QCOMPARE(contentOf(file_ + ".bak"), odd);
        QCOMPARE(contentOf(file_), kNew);
        QCOMPARE(entries(folder_->path()), QStringList({"UserCfg.txt", "UserCfg.txt.bak"}));
    }

    // A file that could not be read at start is copied as it is at close.
    void unreadFileIsCopiedFirst()
    {
        const QByteArray large = QByteArray("x").repeated(settings_file::kMaxBytes + 1);
        writeFile(file_, large);
        settings_file::Found found = settings_file::read(file_);
        QVERIFY(!settings_file::save(file_, kNew, found));
        QCOMPARE(contentOf(file_ + ".bak"), large);
        QCOMPARE(contentOf(file_), kNew);
    }

    // Owners are the security identifiers: what the user makes is the
    // user's, who is not the POSIX root (number 0, exempt from the owner
    // rule); a folder whose access list lets everybody add names counts as
    // one that others may write, for the rule on links.
    void ownersAreSecurityIdentifiers()
    {
        settings_file::FileSystem& system = settings_file::platformFileSystem();
        writeFile(file_, kOld);
        settings_file::Status file;
        QCOMPARE(system.status(file_, file), settings_file::Error(0));
        QVERIFY(system.currentUser() != 0);
        QCOMPARE(file.owner, system.currentUser());
        settings_file::Status folder;
        QCOMPARE(system.status(folder_->path() + "/.", folder), settings_file::Error(0));
        QCOMPARE(folder.kind, settings_file::Status::Kind::Folder);
        QCOMPARE(folder.owner, system.currentUser());
        QCOMPARE(folder.mode & 0022, 0u);

        EXPLICIT_ACCESS_W entry = {};
        entry.grfAccessPermissions = FILE_ADD_FILE | FILE_ADD_SUBDIRECTORY | FILE_LIST_DIRECTORY | SYNCHRONIZE;
        entry.grfAccessMode = GRANT_ACCESS;
        entry.Trustee.TrusteeForm = TRUSTEE_IS_NAME;
        entry.Trustee.TrusteeType = TRUSTEE_IS_WELL_KNOWN_GROUP;
        wchar_t everybody[] = L"EVERYONE";
        entry.Trustee.ptstrName = everybody;
        std::wstring name = QDir::toNativeSeparators(folder_->path()).toStdWString();
        PACL list = nullptr;
        PACL old = nullptr;
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        QCOMPARE(GetNamedSecurityInfoW(name.data(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &old,
                     nullptr, &descriptor),
            DWORD(ERROR_SUCCESS));
        QCOMPARE(SetEntriesInAclW(1, &entry, old, &list), DWORD(ERROR_SUCCESS));
        const DWORD set = SetNamedSecurityInfoW(
            name.data(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, list, nullptr);
        LocalFree(list);
        LocalFree(descriptor);
        QCOMPARE(set, DWORD(ERROR_SUCCESS));
        QCOMPARE(system.status(folder_->path() + "/.", folder), settings_file::Error(0));
        QVERIFY((folder.mode & 0022) != 0);
    }

    // A symbolic link of the user's, in the user's own folder, is followed:
    // its target takes the new content, the link stays. Where links cannot
    // be made (Wine makes none), skipped.
    void symbolicLinkIsFollowed()
    {
        const QString target = folder_->filePath("ailleurs.txt");
        writeFile(target, kOld);
        CreateSymbolicLinkW(QDir::toNativeSeparators(file_).toStdWString().c_str(), L"ailleurs.txt",
            SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE);
        settings_file::Status link;
        if (settings_file::platformFileSystem().status(file_, link) != 0
            || link.kind != settings_file::Status::Kind::Link)
            QSKIP("no symbolic link could be made here");
        settings_file::Found found = settings_file::read(file_);
        QCOMPARE(found.bytes, kOld);
        found.restored = true;
        QVERIFY(!settings_file::save(file_, kNew, found));
        QCOMPARE(contentOf(target), kNew);
        QCOMPARE(settings_file::platformFileSystem().status(file_, link), settings_file::Error(0));
        QCOMPARE(link.kind, settings_file::Status::Kind::Link);
    }

    void readsLinkTargets_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("target"); // empty: not a link
        QTest::newRow("symbolic link, absolute")
            << reparseData(IO_REPARSE_TAG_SYMLINK, "\\??\\C:\\Réglages\\UserCfg.txt", "C:\\Réglages\\UserCfg.txt", 0)
            << "C:/Réglages/UserCfg.txt";
        QTest::newRow("symbolic link, relative") << reparseData(
            IO_REPARSE_TAG_SYMLINK, "..\\autre\\UserCfg.txt", "..\\autre\\UserCfg.txt", SYMLINK_FLAG_RELATIVE)
                                                 << "../autre/UserCfg.txt";
        QTest::newRow("symbolic link to a share") << reparseData(
            IO_REPARSE_TAG_SYMLINK, "\\??\\UNC\\serveur\\partage\\UserCfg.txt", "\\\\serveur\\partage\\UserCfg.txt", 0)
                                                  << "//serveur/partage/UserCfg.txt";
        QTest::newRow("junction") << reparseData(IO_REPARSE_TAG_MOUNT_POINT, "\\??\\D:\\Profchamp", "", 0)
                                  << "D:/Profchamp";
        QTest::newRow("junction to a volume")
            << reparseData(IO_REPARSE_TAG_MOUNT_POINT, "\\??\\Volume{0b1c2d3e-0000-0000-0000-100000000000}\\", "", 0)
            << "//?/Volume{0b1c2d3e-0000-0000-0000-100000000000}/";
        QTest::newRow("another reparse point") << reparseData(IO_REPARSE_TAG_DEDUP, "x", "x", 0) << "";
        QTest::newRow("cut short") << reparseData(IO_REPARSE_TAG_SYMLINK, "\\??\\C:\\x", "C:\\x", 0).left(20) << "";
    }

    // What a link or junction names, read from its reparse data as Windows
    // documents its layout: the substitute name, the one the system follows.
    void readsLinkTargets()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, target);
        QString read;
        const DWORD error = settings_file::targetOf(data.constData(), DWORD(data.size()), read);
        if (target.isEmpty()) {
            QCOMPARE(error, DWORD(ERROR_NOT_A_REPARSE_POINT));
            return;
        }
        QCOMPARE(error, DWORD(ERROR_SUCCESS));
        QCOMPARE(read, target);
    }

    // Another handle holds a lock on the whole file and keeps it: the save
    // waits a few seconds at most, then fails and says so, the file as it was.
    void lockHeldElsewhere()
    {
        writeFile(file_, kOld);
        const std::wstring path = QDir::toNativeSeparators(file_).toStdWString();
        const HANDLE holder =
            CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        QVERIFY(holder != INVALID_HANDLE_VALUE);
        OVERLAPPED whole = {};
        QVERIFY(LockFileEx(holder, 0, 0, MAXDWORD, MAXDWORD, &whole));
        settings_file::Found found = settings_file::Found::ours();

        const settings_file::Failure failure = settings_file::save(file_, kNew, found);

        CloseHandle(holder);
        QVERIFY(failure);
        QVERIFY2(failure->contains(QStringLiteral("verrouillé par un autre programme")), qPrintable(*failure));
        QCOMPARE(contentOf(file_), kOld);
        QCOMPARE(entries(folder_->path()), QStringList({"UserCfg.txt"}));
    }
};

QTEST_GUILESS_MAIN(TestSettingsFileWindows)
#include "tst_settings_file_windows.moc"
