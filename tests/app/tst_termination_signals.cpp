// The program ended by a signal, as a log-out without a session manager, a
// closed terminal or Ctrl+C end it: the settings are kept, the exit is normal.
#include <QDir>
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
        QTest::addColumn<bool>("closedStreams");
        QTest::newRow("SIGTERM, log-out") << int(SIGTERM) << false;
        QTest::newRow("SIGHUP, terminal closed") << int(SIGHUP) << false;
        QTest::newRow("SIGINT, Ctrl+C") << int(SIGINT) << false;
        // Started with standard output and error closed, the program
        // runs until it is ended: its warnings go nowhere, and certainly not
        // into the pipe that tells it a signal came.
        QTest::newRow("SIGTERM, standard streams closed") << int(SIGTERM) << true;
    }

    void settingsKeptAndNormalExit()
    {
        QFETCH(int, signal);
        QFETCH(bool, closedStreams);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // Inputs other than the defaults, on lines ended by LF alone: the
        // program restores them and writes them back ended by CR LF, so the
        // file it leaves is neither the defaults nor the file found.
        QFile settings(folder.filePath(QStringLiteral("UserCfg.txt")));
        const QByteArray found = "12\n21\n0\n42\n36\n24\n0.02\n3\n2\n0.005\n2\n";
        QVERIFY(settings.open(QIODevice::WriteOnly));
        QCOMPARE(settings.write(found), found.size());
        settings.close();
        QProcess program;
        program.setWorkingDirectory(folder.path());
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        if (closedStreams) {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            // Plenty of warnings from the start.
            environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*.debug=true"));
            program.setProcessEnvironment(environment);
            program.start(QStringLiteral("sh"), {"-c", "exec \"$0\" >&- 2>&-", QStringLiteral(PROFCHAMP)});
        } else {
            program.start(QStringLiteral(PROFCHAMP), {});
        }
        QVERIFY(program.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(catches(program.processId(), signal), 20000);
        if (closedStreams) {
            // Time for the window to show and the event loop to turn.
            QTest::qWait(1500);
            QCOMPARE(program.state(), QProcess::Running);
        }

        ::kill(static_cast<pid_t>(program.processId()), signal);

        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QVERIFY(settings.open(QIODevice::ReadOnly));
        QCOMPARE(settings.readAll(), QByteArray("12\r\n21\r\n0\r\n42\r\n36\r\n24\r\n0.02\r\n3\r\n2\r\n0.005\r\n2\r\n"));
    }

    // A file size limit (ulimit -f) makes the save fail like a full disk: the
    // program is not killed, the previous file stays whole, no temporary; it
    // says so on standard error and ends with status 1.
    void sizeLimitIsAFailedWrite()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QByteArray previous = "8\r\n11\r\n5\r\n\r\n\r\n\r\n\r\n25\r\n0\r\n\r\n1.5\r\n";
        QFile settings(folder.filePath(QStringLiteral("UserCfg.txt")));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        QCOMPARE(settings.write(previous), previous.size());
        settings.close();
        QProcess program;
        program.setWorkingDirectory(folder.path());
        program.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        program.start(QStringLiteral("sh"), {"-c", "ulimit -f 0 && exec \"$0\"", QStringLiteral(PROFCHAMP)});
        QVERIFY(program.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(catches(program.processId(), SIGTERM), 20000);

        ::kill(static_cast<pid_t>(program.processId()), SIGTERM);

        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 1);
        const QString said = QString::fromUtf8(program.readAllStandardError());
        QVERIFY2(
            said.contains(QStringLiteral("Impossible d'enregistrer « UserCfg.txt » (écriture) : ")), qPrintable(said));
        QVERIFY(settings.open(QIODevice::ReadOnly));
        QCOMPARE(settings.readAll(), previous);
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"UserCfg.txt"});
    }
};

QTEST_GUILESS_MAIN(TerminationSignalsTest)
#include "tst_termination_signals.moc"
