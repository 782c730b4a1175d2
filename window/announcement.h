// What screen readers hear when the results turn empty or come back, said
// once per change of state, without moving the focus: a user typing in a box
// hears why the results went, and that they are back.
#pragma once

#include <QString>

class QAccessibleInterface;
class QObject;
class QWidget;

// Said when every result is shown again.
inline const QString kResultsBack = QStringLiteral("Calcul possible : résultats rétablis");

// `failure` is why the results are empty, or empty when every result is
// shown. The first call only records the state the window starts in.
void announceResults(QWidget* window, const QString& failure);

// The accessible interface of the child through which the window speaks, when
// `object` is that child (made for the accessibility factory), else null.
QAccessibleInterface* notificationInterface(QObject* object);
