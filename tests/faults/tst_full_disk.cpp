// Closing on a full disk: a small tmpfs, filled up to its last page, takes no
// new settings file. The previous one stays as it was, the report names the
// file, the window stays open, and once there is room again closing works.
#include "tests/support/locale.h"
#include "tests/support/report.h"
#include "window/base.h"

#include "numbers/numbers.h"

#include <QFile>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

const QString kFile = QStringLiteral("UserCfg.txt");
const QString kFiller = QStringLiteral("remplissage");
constexpr long kPage = 4096;

QByteArray fileBytes()
{
    QFile file(kFile);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(absent)");
}

// The working directory on a tmpfs of its own, left and unmounted on the way
// out, whatever happened in between.
class SmallDisk {
public:
    SmallDisk()
        : previous_(QDir::currentPath())
    {
        const QByteArray path = QFile::encodeName(point_.path());
        mounted_ =
            point_.isValid() && ::mount("tmpfs", path.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k") == 0;
        error_ = mounted_ ? 0 : errno;
        if (mounted_)
            QDir::setCurrent(point_.path());
    }
    ~SmallDisk()
    {
        QDir::setCurrent(previous_);
        if (mounted_)
            ::umount2(QFile::encodeName(point_.path()).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    const char* error() const { return std::strerror(error_); }

private:
    QString previous_;
    QTemporaryDir point_;
    bool mounted_ = false;
    int error_ = 0;
};

// Fills the disk with one file, then frees its last page: a new file of one
// page fits, one of two does not.
bool fillAllButOnePage()
{
    const int descriptor = ::open(QFile::encodeName(kFiller).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (descriptor < 0)
        return false;
    const QByteArray page(kPage, 'x');
    while (::write(descriptor, page.constData(), page.size()) > 0) { }
    const bool full = errno == ENOSPC;
    const off_t size = ::lseek(descriptor, 0, SEEK_END);
    const bool freed = size >= kPage && ::ftruncate(descriptor, (size / kPage - 1) * kPage) == 0;
    ::close(descriptor);
    return full && freed;
}

long freeBytes()
{
    struct statvfs disk { };
    return ::statvfs(".", &disk) == 0 ? long(disk.f_bavail * disk.f_frsize) : -1;
}

} // namespace

class FullDisk : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { pinLocale(); }
    void closingKeepsThePreviousFile();
};

void FullDisk::closingKeepsThePreviousFile()
{
    if (::geteuid() != 0)
        QSKIP("mounting a tmpfs needs root");
    SmallDisk disk;
    if (!disk.mounted())
        QSKIP(qPrintable(QStringLiteral("no tmpfs here: %1").arg(disk.error())));

    const QByteArray previous = "8\r\n11\r\n5\r\n\r\n\r\n\r\n\r\n25\r\n0\r\n\r\n1.5\r\n";
    {
        QFile file(kFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(previous), previous.size());
    }
    QVERIFY(fillAllButOnePage());
    QCOMPARE(freeBytes(), kPage);

    TBase w;
    QCOMPARE(w.Distance->text(), QStringLiteral("25"));
    // The new file needs two pages: its write starts, then runs out of room.
    const QString farAway = QString(6000, '7');
    w.Distance->setText(farAway);
    Report report;
    answerNextReport(report, QStringLiteral("Continuer"));
    const bool closed = w.FormClose(&w);

    QVERIFY(!closed);
    QVERIFY(report.seen);
    QVERIFY2(report.text.contains(kFile), qPrintable(report.text));
    QVERIFY2(report.text.contains(QString::fromLocal8Bit(std::strerror(ENOSPC))), qPrintable(report.text));
    QCOMPARE(report.buttons, (QStringList{"Continuer", "Quitter"}));
    QCOMPARE(fileBytes(), previous);
    // The half-written temporary went, giving its page back.
    QStringList files = QDir().entryList(QDir::Files | QDir::Hidden);
    files.sort();
    QCOMPARE(files, (QStringList{kFile, kFiller}));
    QCOMPARE(freeBytes(), kPage);
    QCOMPARE(numbers::decimalSeparator(), '.');

    // Room again: the window, still open, closes and keeps the new input.
    QVERIFY(QFile::remove(kFiller));
    QVERIFY(w.FormClose(&w));
    QVERIFY(fileBytes().contains("\r\n" + farAway.toLatin1() + "\r\n"));
}

QTEST_MAIN(FullDisk)
#include "tst_full_disk.moc"
