// A termination signal while a box is open (here the report of a failed
// close, with its own event loop): the settings are saved again, every loop
// ends, and the program's status says whether that save did it, 0 or 1,
// whatever the box's caller does once the box is gone.
#include "app/termination.h"
#include "tests/support/locale.h"
#include "tests/support/working_folder.h"
#include "window/base.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTimer>

#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <csignal>

class SignalWithABoxOpenTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { pinLocale(); }

    void statusOfTheSaveOnTheSignal_data()
    {
        QTest::addColumn<bool>("cleared"); // the way is free when the signal comes
        QTest::newRow("saved: status 0") << true;
        QTest::newRow("not saved: status 1") << false;
    }

    void statusOfTheSaveOnTheSignal()
    {
        QFETCH(bool, cleared);
        InTemporaryDirectory directory;
        QVERIFY(directory.isValid());
        catchTerminationSignals();
        // Closing cannot write where a folder stands in the file's place.
        QVERIFY(QDir().mkdir(QStringLiteral("UserCfg.txt")));
        TBase w;
        // Typed, so that what is saved is the window's, not the defaults.
        w.Distance->setText(QStringLiteral("7"));
        w.show();
        QTimer::singleShot(0, &w, [&w] { w.close(); });
        // Once the report is up, the way is free again, and the signal comes.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &poll, [&poll, cleared] {
            if (!qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                return;
            poll.stop();
            if (cleared)
                QDir().rmdir(QStringLiteral("UserCfg.txt"));
            ::raise(SIGTERM);
        });
        poll.start(10);

        const int status = runUntilEnded(&w, [&w] { return w.FinDeSession(); });

        if (!cleared) {
            QCOMPARE(status, 1);
            QVERIFY(QFileInfo(QStringLiteral("UserCfg.txt")).isDir());
            return;
        }
        QCOMPARE(status, 0);
        QFile settings(QStringLiteral("UserCfg.txt"));
        QVERIFY(settings.open(QIODevice::ReadOnly));
        QCOMPARE(settings.readAll(), QByteArray("8\r\n11\r\n5\r\n\r\n\r\n\r\n\r\n7\r\n0\r\n\r\n1.5\r\n"));
    }
};

QTEST_MAIN(SignalWithABoxOpenTest)
#include "tst_signal_with_a_box_open.moc"
