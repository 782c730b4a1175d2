/*
 * Answers a modal message box from a repeating timer, since the box's own event loop holds up the
 * code that opened it.
 */
#include "tests/support/report.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

void answerNextReport(Report& report, const QString& answer)
{
    auto* poll = new QTimer(qApp);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, &report, answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        // Stopped before the click, so that one call answers one box; deleteLater() because the
        // timer's own slot is still running.
        poll->stop();
        poll->deleteLater();
        report.seen = true;
        report.title = box->windowTitle();
        report.text = box->text();
        if (!box->informativeText().isEmpty())
            report.text += QLatin1Char('\n') + box->informativeText();
        for (QAbstractButton* button : box->buttons()) {
            report.buttons << button->text();
            report.buttonTips << button->toolTip();
        }
        // Captions must match exactly; when none does, nothing is clicked and the box stays open.
        for (QAbstractButton* button : box->buttons())
            if (button->text() == answer)
                button->click();
    });
    poll->start();
}
