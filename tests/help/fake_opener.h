// A stand-in for the desktop's opener, written into a test's own folder and
// put first on PATH: it records its working directory and its arguments
// (NUL-separated, so that any file name survives), then exits as told.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <optional>

struct FakeOpener {
    QString binDir;      // holds xdg-open; put it first on PATH
    QString recordFile;  // written when the opener runs
    QString releaseFile; // when waiting, the opener holds on until this exists
    QString doneFile;    // written just before the opener exits

    // exitCode < 0: the opener kills itself with SIGKILL instead of exiting.
    static FakeOpener write(const QString& root, int exitCode, bool waitForRelease = false)
    {
        FakeOpener o{root + "/bin", root + "/appel", root + "/liberation", root + "/fini"};
        QDir().mkpath(o.binDir);
        QByteArray script = "#!/bin/sh\nprintf '%s\\0' \"$(pwd -P)\" \"$@\" > '" + o.recordFile.toUtf8() + "'\n";
        if (waitForRelease) // bounded: a test that forgets to release still ends
            script += "i=0; while [ ! -e '" + o.releaseFile.toUtf8()
                + "' ] && [ $i -lt 400 ]; do sleep 0.05; i=$((i+1)); done\n";
        script += ": > '" + o.doneFile.toUtf8() + "'\n";
        script += exitCode < 0 ? QByteArray("kill -9 $$\n") : "exit " + QByteArray::number(exitCode) + "\n";
        QFile f(o.binDir + "/xdg-open");
        f.open(QIODevice::WriteOnly);
        f.write(script);
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        return o;
    }

    // The working directory then the arguments, or nothing if it never ran.
    std::optional<QStringList> call() const
    {
        QFile f(recordFile);
        if (!f.open(QIODevice::ReadOnly))
            return std::nullopt;
        QStringList parts = QString::fromUtf8(f.readAll()).split(QChar(0));
        if (!parts.isEmpty() && parts.last().isEmpty())
            parts.removeLast();
        return parts;
    }

    void release() const { QFile(releaseFile).open(QIODevice::WriteOnly); }
};
