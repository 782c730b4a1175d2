// Shared helpers of the number-text tests.
#pragma once

#include "numbers/numbers.h"

#include <QMetaType>
#include <QString>
#include <cstdio>

// The exact bits of an extended value as hexadecimal text, so that a
// comparison tells -0 from 0 and shows every bit when it fails.
inline QString exactBits(long double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%La", value);
    return QString::fromLatin1(buffer);
}

// Every test starts from the calculator's own separators: a point, and a
// thousands separator that no ordinary number text holds.
inline void pinSeparators()
{
    numbers::setDecimalSeparator('.');
    numbers::setThousandsSeparator("\u202f");
}

Q_DECLARE_METATYPE(long double)
