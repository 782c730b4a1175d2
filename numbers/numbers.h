// Conversions between texts and 80-bit extended reals, exactly as the calculator
// shows and reads them. Texts are UTF-8; every conversion uses the process-wide
// decimal separator below.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace numbers {

// Thrown by the two readings on text they cannot take.
struct ConversionError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Number reading: optional sign, digits with an optional decimal separator,
// optional exponent; blanks and control characters around it are ignored.
long double readReal(std::string_view text);

// Integer reading: 32-bit decimal, or a 32-bit pattern after a base prefix
// ($, x, 0x for hexadecimal, % binary, & octal).
std::int32_t readInteger(std::string_view text);

std::string integerText(std::int64_t value);

// Plain notation with exactly `decimals` decimals (scientific from 10^36 on).
std::string fixedText(long double value, int decimals);

// The 15-digit general form (exponent form below 0.00001 and from 10^15 on).
std::string generalText(long double value);

// The general text cut down to `digits` significant digits, without rounding.
std::string ChiffresSignif(int digits, long double value);

// Process-wide separators; both start from the user's regional settings.
char decimalSeparator();
void setDecimalSeparator(char separator);
void setThousandsSeparator(std::string separator);

} // namespace numbers
