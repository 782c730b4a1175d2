// What screen readers hear when the results turn empty or come back, said
// once per change of state, without moving the focus: a user typing in a box
// hears why the results went, and that they are back, once the typing pauses.
#pragma once

#include <QString>

#include <chrono>

class QAccessibleInterface;
class QObject;
class QWidget;

// Said when every result is shown again.
inline const QString kResultsBack = QStringLiteral("Calcul possible : résultats rétablis");

// How long the results must stay unchanged before their state is said. Orca
// takes two presses of a key within half a second for one gesture (its
// double-press time) and reckons a key's echo lasts as long: at an ordinary
// typing pace, 0.2 to 0.4 s a key, the keys come closer than that. Twice that
// time is a pause by Orca's own measure, with room for a slow typist and for
// keys that a busy machine delivers late; it is still short enough to hear
// the results as soon as one stops to listen.
inline constexpr std::chrono::milliseconds kQuietTime{1000};

// The name of the window's timer that waits for the quiet time.
inline constexpr char kQuietTimeName[] = "profchampQuietTime";

// `failure` is why the results are empty, or empty when every result is
// shown. The first call only records the state the window starts in; after
// that, the state the results are in once they have stayed unchanged for
// kQuietTime is said, unless it is the state last said: a state that comes
// and goes in between is never said.
void announceResults(QWidget* window, const QString& failure);

// The accessible interface of the child through which the window speaks, when
// `object` is that child (made for the accessibility factory), else null.
QAccessibleInterface* notificationInterface(QObject* object);
