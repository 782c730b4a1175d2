// Exact decimal digits of binary values: every digit the number texts show is
// derived from the exact value, never from a rounded intermediate.
#pragma once

#include "numbers/bigint.h"

#include <string>

namespace numbers::detail {

// A non-negative value mantissa * 2^exponent, held exactly.
struct ExactValue {
    BigUnsigned mantissa;
    int exponent = 0;
    long double approximate = 0; // the same value, near enough to estimate its decade

    static ExactValue of(long double magnitude); // magnitude >= 0, finite
    bool isZero() const { return mantissa.isZero(); }
};

// The magnitude with its fractional part raised by one part in 2^63 of itself
// (rounded to the extended format), as the plain texts round.
ExactValue withRaisedFraction(long double magnitude);

// The decade of a positive value: 10^result <= value < 10^(result + 1).
int decimalExponent(const ExactValue& value);

// value / 10^scale rounded half away from zero to an integer, as digits.
std::string roundedDigits(const ExactValue& value, int scale);

// The value rounded half away from zero to `count` significant digits:
// exactly `count` digits and the decade of the first one.
struct Significant {
    std::string digits;
    int exponent;
};
Significant roundSignificant(const ExactValue& value, int count);

} // namespace numbers::detail
