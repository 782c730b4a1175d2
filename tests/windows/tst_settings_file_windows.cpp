// The settings file's primitives on a Windows file system: a save replaces the
// whole file or nothing, and leaves no temporary behind either way.
#include "settings_file/settings_file.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <stdexcept>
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
        // Another instance has written its settings since this one read odd.
        writeFile(file_, kOld);
        writeFile(file_ + ".bak", kOld);
        settings_file::Found found{settings_file::Found::State::Read, odd, false};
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
