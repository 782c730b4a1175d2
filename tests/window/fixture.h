// What every window test starts from: the C locale with a point as decimal
// separator, and a fresh temporary working directory, since the window reads
// UserCfg.txt from the current directory.
#pragma once

#include "numbers/numbers.h"
#include "window/base.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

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

// What the next modal message box said, once answered with one of its buttons.
struct Report {
    bool seen = false;
    QString text;
    QStringList buttons;
};

inline void answerNextReport(Report& report, const QString& answer)
{
    auto* poll = new QTimer(qApp);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, &report, answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        report.seen = true;
        report.text = box->text();
        for (QAbstractButton* button : box->buttons())
            report.buttons << button->text();
        for (QAbstractButton* button : box->buttons())
            if (button->text() == answer)
                button->click();
    });
    poll->start();
}

// The inputs of a window as the settings file holds them, one line per control.
inline QStringList inputs(const TBase& w)
{
    return {QString::number(w.Format->currentIndex()), QString::number(w.Focale->currentIndex()),
        QString::number(w.Ouverture->currentIndex()), w.FocDiff->text(), w.FrmH->text(), w.FrmV->text(),
        w.CConf->text(), w.Distance->text(), QString::number(w.CalculCoC->itemIndex()), w.TaillePhS->text(),
        w.CoeffPhS->text()};
}
