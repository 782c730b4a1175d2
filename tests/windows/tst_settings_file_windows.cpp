// The settings file's primitives on a Windows file system: a save replaces the
// whole file or nothing, and leaves no temporary behind either way.
#include "window/settings_file.h"

#include <QDir>
#include <QFile>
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

    void replacesTheWholeFile_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::newRow("new file") << false;
        QTest::newRow("longer old file") << true;
    }
    void replacesTheWholeFile()
    {
        QFETCH(bool, existing);
        if (existing)
            writeFile(file_, kOld);
        settings_file::writeBytes(file_, kNew);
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
    // removes exactly those, and nothing else of the user's.
    void removesStaleTemporaries()
    {
        for (const char* name : {"UserCfg.txt.00a3f9", "UserCfg.txt.notes", "UserCfg.txt.1234567", "Autre.txt.00a3f9"})
            writeFile(folder_->filePath(name), "x");
        settings_file::writeBytes(file_, kNew);
        QCOMPARE(entries(folder_->path()),
            QStringList({"Autre.txt.00a3f9", "UserCfg.txt", "UserCfg.txt.1234567", "UserCfg.txt.notes"}));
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
        const std::optional<QByteArray> read = settings_file::readBytes(path);
        if (kind == "file" && size <= settings_file::kMaxBytes) {
            QVERIFY(read.has_value());
            QCOMPARE(*read, content);
        } else {
            QVERIFY(!read.has_value());
        }
    }

    void keepsABackupByteForByte()
    {
        const QByteArray odd("ligne\rsans\0fin\n\xff", 16);
        writeFile(file_, odd);
        writeFile(file_ + ".bak", kOld);
        settings_file::keepBackup(file_);
        QCOMPARE(contentOf(file_ + ".bak"), odd);
        QCOMPARE(contentOf(file_), odd);
        QCOMPARE(entries(folder_->path()), QStringList({"UserCfg.txt", "UserCfg.txt.bak"}));
    }

    void backupOfAMissingFileIsReported()
    {
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, settings_file::keepBackup(file_));
        QCOMPARE(entries(folder_->path()), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestSettingsFileWindows)
#include "tst_settings_file_windows.moc"
