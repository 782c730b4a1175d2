// What every window test starts from: the C locale with a point as decimal
// separator, and a fresh temporary working directory, since the window reads
// UserCfg.txt from the current directory.
#pragma once

#include "numbers/numbers.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QTemporaryDir>

#include <clocale>

inline void pinLocale()
{
    std::setlocale(LC_ALL, "C.UTF-8");
    QLocale::setDefault(QLocale::c());
    numbers::setDecimalSeparator('.');
    numbers::setThousandsSeparator("");
    // Closing a window in a test must not end the test program.
    QApplication::setQuitOnLastWindowClosed(false);
}

class InTemporaryDirectory {
public:
    InTemporaryDirectory()
        : previous_(QDir::currentPath())
    {
        QDir::setCurrent(directory_.path());
    }
    ~InTemporaryDirectory() { QDir::setCurrent(previous_); }
    InTemporaryDirectory(const InTemporaryDirectory&) = delete;
    InTemporaryDirectory& operator=(const InTemporaryDirectory&) = delete;

    bool isValid() const
    {
        return directory_.isValid() && QDir::currentPath() == QDir(directory_.path()).canonicalPath();
    }

private:
    QString previous_;
    QTemporaryDir directory_;
};
