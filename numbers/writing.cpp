// Number to text. Every digit comes from the exact binary value; the plain
// forms round where the last real digit stands (the D-th decimal, or the 17th
// significant digit when that comes first), after raising the fractional part
// by one part in 2^63 of itself, half away from zero.
#include "numbers/exact_decimal.h"
#include "numbers/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace numbers {

namespace {

using detail::ExactValue;

constexpr int kRealDigits = 17; // digits beyond these are written as 0
constexpr int kGeneralDigits = 15;
// Below this magnitude the general text takes the exponent form; the nearest
// extended value to 0.00001, like the other constants of the computation.
constexpr long double kSmallestPlain = 0.00001L;

std::string specialText(long double value)
{
    if (std::isnan(value))
        return "Nan";
    return std::signbit(value) ? "-Inf" : "+Inf";
}

struct PlainDigits {
    std::string integer;
    std::string fraction; // exactly as many decimals as asked
};

// The magnitude in plain notation with `decimals` decimals.
PlainDigits plainDigits(long double magnitude, int decimals)
{
    const ExactValue value = detail::withRaisedFraction(magnitude);
    int scale = -decimals; // the decade of the last real digit
    if (!value.isZero())
        scale = std::max(scale, detail::decimalExponent(value) - (kRealDigits - 1));
    std::string digits = value.isZero() ? "0" : detail::roundedDigits(value, scale);

    PlainDigits plain;
    if (scale >= 0) {
        plain.integer = digits == "0" ? digits : digits + std::string(scale, '0');
        plain.fraction.assign(decimals, '0');
        return plain;
    }
    const std::size_t kept = -scale;
    if (digits.size() <= kept)
        digits.insert(0, kept + 1 - digits.size(), '0');
    plain.integer = digits.substr(0, digits.size() - kept);
    plain.fraction = digits.substr(digits.size() - kept) + std::string(decimals - kept, '0');
    return plain;
}

// Whether the magnitude, rounded to 15 significant digits, reaches 10^decade.
bool reachesDecade(long double magnitude, int decade)
{
    return detail::roundSignificant(ExactValue::of(magnitude), kGeneralDigits).exponent >= decade;
}

std::string exponentDigits(int exponent, int width)
{
    std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
    if (static_cast<int>(digits.size()) < width)
        digits.insert(0, width - digits.size(), '0');
    return digits;
}

} // namespace

std::string integerText(std::int64_t value)
{
    char buffer[24];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

std::string fixedText(long double value, int decimals)
{
    if (!std::isfinite(value))
        return specialText(value);
    decimals = std::max(decimals, 0);
    const long double magnitude = std::fabs(value);
    const std::string sign = std::signbit(value) ? "-" : "";

    // From 10^36 on: d.dddddddddddddddd E+dddd, 17 significant digits.
    if (magnitude >= 9e35L && reachesDecade(magnitude, 36)) {
        const auto rounded = detail::roundSignificant(ExactValue::of(magnitude), kRealDigits);
        return sign + rounded.digits.substr(0, 1) + decimalSeparator() + rounded.digits.substr(1) + "E"
            + (rounded.exponent < 0 ? "-" : "+") + exponentDigits(rounded.exponent, 4);
    }

    const PlainDigits plain = plainDigits(magnitude, decimals);
    std::string text = sign + plain.integer;
    if (decimals > 0)
        text += decimalSeparator() + plain.fraction;
    return text;
}

std::string generalText(long double value)
{
    if (!std::isfinite(value))
        return specialText(value);
    const long double magnitude = std::fabs(value);
    const bool negative = std::signbit(value);
    const std::string sign = negative ? "-" : "";

    // Exponent form: tiny values, and those whose 15-digit rounding reaches
    // 10^15 (10^14 when negative, the minus sign taking one character).
    const int largeDecade = negative ? 14 : 15;
    const bool tiny = magnitude != 0 && magnitude < kSmallestPlain;
    if (tiny || (magnitude >= 9e13L && reachesDecade(magnitude, largeDecade))) {
        const auto rounded = detail::roundSignificant(ExactValue::of(magnitude), kGeneralDigits);
        std::string mantissa = rounded.digits;
        while (mantissa.size() > 1 && mantissa.back() == '0')
            mantissa.pop_back();
        std::string text = sign + mantissa.substr(0, 1);
        if (mantissa.size() > 1)
            text += decimalSeparator() + mantissa.substr(1);
        return text + "E" + (rounded.exponent < 0 ? "-" : "") + exponentDigits(rounded.exponent, 1);
    }

    // Plain form: 15 decimals, cut to 16 characters after the sign unless the
    // integer part alone has 15 digits, then trailing zeros and point dropped.
    const PlainDigits plain = plainDigits(magnitude, kGeneralDigits);
    std::string text = plain.integer + decimalSeparator() + plain.fraction;
    if (plain.integer.size() < kGeneralDigits)
        text.resize(kGeneralDigits + 1);
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == decimalSeparator())
        text.pop_back();
    return sign + text;
}

std::string ChiffresSignif(int digits, long double value)
{
    const std::string general = generalText(value);
    const std::size_t first = value < 0 ? 2 : 1; // position of the first digit, from 1

    // Exponent form: the mantissa is cut, the exponent always kept.
    const std::size_t exponentAt = general.find('E');
    if (exponentAt != std::string::npos)
        return general.substr(0, std::min(exponentAt, first + digits)) + general.substr(exponentAt);

    // Below 1: the zeros after the point stay, then `digits` digits.
    if (general.size() >= first && general[first - 1] == '0') {
        std::size_t zeros = 0;
        while (first + 1 + zeros < general.size() && general[first + 1 + zeros] == '0')
            ++zeros;
        return general.substr(0, first + zeros + digits + 1);
    }

    // From 1 on: one character more than the digit count, but never fewer
    // than the whole integer part.
    const std::size_t integerEnd = std::min(general.find(decimalSeparator()), general.size());
    return general.substr(0, std::max(first + digits, integerEnd));
}

} // namespace numbers
