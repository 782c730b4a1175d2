// The note on the hyperfocal distance: the window shows it under the results,
// after the asterisk that marks the hyperfocal box, and screen readers hear it
// as that box's description.
#pragma once

#include <QString>

inline const QString kHyperfocalNote = QStringLiteral("plan net le plus proche pour une mise au point à l'infini.");
