// What screen readers hear of a failed computation: each emptied result box
// says why it is empty, naming the input at fault where the computation knows
// it, and that input says it is invalid (the toolkit has no invalid state a
// screen reader would read).
#pragma once

#include "optics/optics.h"

#include <QString>

QString failureDescription(optics::Field faulty);

inline const QString kInvalidInputDescription = QStringLiteral("Valeur invalide");
