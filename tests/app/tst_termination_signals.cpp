// The program ended by a signal, as a log-out without a session manager, a
// closed terminal or Ctrl+C end it: the settings are kept, the exit is normal.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

// Whether the process has its own handler for `signal` yet: before that, the
// signal would simply kill it.
bool catches(qint64 pid, int signal)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signal - 1)) & 1;
    return false;
}

} // namespace

class TerminationSignalsTest : public QObject {
    Q_OBJECT

private slots:
    void settingsKeptAndNormalExit_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM, log-out") << int(SIGTERM);
        QTest::newRow("SIGHUP, terminal closed") << int(SIGHUP);
        QTest::newRow("SIGINT, Ctrl+C") << int(SIGINT);
    }

    void settingsKeptAndNormalExit()
    {
        QFETCH(int, signal);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QProcess program;
        program.setWorkingDirectory(folder.path());
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(QStringLiteral(PROFCHAMP), {});
        QVERIFY(program.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(catches(program.processId(), signal), 20000);

        ::kill(static_cast<pid_t>(program.processId()), signal);

        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QFile settings(folder.filePath(QStringLiteral("UserCfg.txt")));
        QVERIFY(settings.open(QIODevice::ReadOnly));
        QCOMPARE(settings.readAll(), QByteArray("8\r\n11\r\n5\r\n\r\n\r\n\r\n\r\n10\r\n0\r\n\r\n1.5\r\n"));
    }
};

QTEST_GUILESS_MAIN(TerminationSignalsTest)
#include "tst_termination_signals.moc"
