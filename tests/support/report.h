// The report a failed close shows in a modal message box, answered by the test.
#pragma once

#include <QString>
#include <QStringList>

// What the next modal message box said, once answered with one of its buttons.
struct Report {
    bool seen = false;
    QString title;
    // The box's text, then its informative text, a line apart.
    QString text;
    QStringList buttons;
    // Each button's tip, in the buttons' order.
    QStringList buttonTips;
};

// Watches for the next modal message box, from the event loop that the box
// runs: records it in `report`, then clicks its button captioned `answer`.
// `report` must outlive the box.
void answerNextReport(Report& report, const QString& answer);
