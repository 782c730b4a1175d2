// Whether a result box shows what was expected of it: a well-formed number
// text with its unit, whose value is the expected one cut or rounded as the
// window does it, on the right background.
#pragma once

#include "expected_results.h"

#include <QColor>
#include <QString>

#include <optional>

// The number a shown text starts with, and the place of its last digit.
struct ShownNumber {
    long double value = 0;
    long double lastDigit = 1; // 10^k for a last digit in the decade k
    int significantDigits = 0;
    int integerDigits = 0; // before the point, in plain form
    int decimals = 0;      // digits after the point
    bool exponentForm = false;
};

// Reads a plain or exponent-form number text ("14.8", "123.", "1.2E-6",
// "1.2345678901234567E+0040"); nothing when the text is anything else.
std::optional<ShownNumber> readShown(const QString& text);

// What is wrong with the box, or an empty text when nothing is.
QString checkBox(const ExpectedBox& expected, const QString& text, const QColor& background, const QColor& normal,
    const QColor& failure);
