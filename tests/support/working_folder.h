// A fresh temporary working folder for as long as the object lives, since the
// window reads and writes UserCfg.txt in the current folder.
#pragma once

#include <QString>
#include <QTemporaryDir>

class InTemporaryDirectory {
public:
    InTemporaryDirectory();
    ~InTemporaryDirectory();
    InTemporaryDirectory(const InTemporaryDirectory&) = delete;
    InTemporaryDirectory& operator=(const InTemporaryDirectory&) = delete;

    // The folder exists and is the current one.
    bool isValid() const;

private:
    QString previous_;
    QTemporaryDir directory_;
};
