// A process killed (SIGKILL) while it writes UserCfg.txt leaves the file
// whole: the previous content or the new one, never missing, empty or cut.
// The writer may leave its temporary file behind; a window opened afterwards
// still restores one of the two contents.
// Guards against a save that changes the file in place before the new bytes
// are all written (a truncation, a rename too early). It cannot catch a save
// whose flushes were removed: the kernel outlives the killed process and
// writes its page cache out all the same. Power cuts, which lose that cache,
// are faults.crash_images.
#include "settings_file/settings_file.h"
#include "tests/support/default_settings.h"
#include "tests/support/locale.h"
#include "tests/support/working_folder.h"
#include "two_contents.h"
#include "window/base.h"

#include <QFile>
#include <QProcess>
#include <QTest>

#include <cmath>
#include <csignal>
#include <memory>
#include <set>
#include <unistd.h>

namespace {

const QString kFile = QStringLiteral("UserCfg.txt");

QByteArray fileBytes()
{
    QFile file(kFile);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(absent)");
}

QByteArray asBytes(const QStringList& lines)
{
    return lines.join("\r\n").toUtf8() + "\r\n";
}

} // namespace

class KillWhileWriting : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { pinLocale(); }
    void init()
    {
        directory_ = std::make_unique<InTemporaryDirectory>();
        QVERIFY(directory_->isValid());
    }
    void cleanup() { directory_.reset(); }

    void fileStaysWhole();

private:
    std::unique_ptr<InTemporaryDirectory> directory_;
};

void KillWhileWriting::fileStaysWhole()
{
    const QStringList oldLines = faults::settingsLines(false);
    const QStringList newLines = faults::settingsLines(true);
    const QByteArray oldBytes = asBytes(oldLines);
    const QByteArray newBytes = asBytes(newLines);
    settings_file::writeLines(kFile, oldLines);

    constexpr int kKills = 200;
    int foundOld = 0;
    int foundNew = 0;
    int leftTemporary = 0;
    std::set<QString> temporaries;
    long long slowestWrite = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        QProcess writer;
        writer.start(QStringLiteral(SETTINGS_WRITER), {QDir::currentPath()});
        QVERIFY2(writer.waitForReadyRead(20000), qPrintable(writer.errorString()));
        const long long writeMicroseconds = writer.readLine().trimmed().toLongLong();
        slowestWrite = std::max(slowestWrite, writeMicroseconds);
        // The writer goes from one write to the next without a pause, so the
        // delays, spread evenly over three writes, fall on every step of one:
        // creating the temporary, writing it, flushing it, renaming it.
        const double share = std::fmod(kill * 0.6180339887498949, 1.0);
        const auto delay = static_cast<useconds_t>(share * 3 * double(writeMicroseconds));
        ::usleep(delay);
        QCOMPARE(::kill(static_cast<pid_t>(writer.processId()), SIGKILL), 0);
        QVERIFY(writer.waitForFinished(20000));
        QVERIFY2(writer.exitStatus() == QProcess::CrashExit, writer.readAllStandardError().constData());

        const QByteArray bytes = fileBytes();
        QVERIFY2(bytes == oldBytes || bytes == newBytes,
            qPrintable(QStringLiteral("kill %1, %2 µs into a %3 µs write: %4 bytes")
                           .arg(kill)
                           .arg(delay)
                           .arg(writeMicroseconds)
                           .arg(bytes.size())));
        ++(bytes == oldBytes ? foundOld : foundNew);

        const QStringList entries = QDir().entryList({".profchamp-" + kFile + ".*"}, QDir::Files | QDir::Hidden);
        const std::size_t before = temporaries.size();
        temporaries.insert(entries.begin(), entries.end());
        leftTemporary += temporaries.size() > before;

        // Stray temporaries beside it are no settings file. (A window takes
        // long to lay out such lines: one in ten kills is enough.)
        if (kill % 10 == 0) {
            TBase w;
            QCOMPARE(inputs(w), bytes == oldBytes ? oldLines : newLines);
        }
    }
    qInfo("%d kills, up to %lld µs per write: %d left the first content, %d the second; %d left a temporary file",
        kKills, slowestWrite, foundOld, foundNew, leftTemporary);
    // Kills at a single moment would leave always the same content.
    QVERIFY(foundOld > 0);
    QVERIFY(foundNew > 0);
}

QTEST_MAIN(KillWhileWriting)
#include "tst_kill_while_writing.moc"
