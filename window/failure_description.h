// What screen readers hear of a failed computation: each emptied result box
// says why it is empty, naming the input at fault where the computation knows
// it, and that input says what it should hold (the toolkit has no invalid
// state a screen reader would read).
#pragma once

#include "optics/optics.h"

#include <QString>

QString failureDescription(optics::Field faulty);

// What the input at fault should hold, given what it shows: one left empty
// says it is to be filled, not that its value is invalid.
QString inputFaultDescription(optics::Field faulty, const QString& shown);
