#include "numbers/exact_decimal.h"

#include <cmath>
#include <cstdint>

namespace numbers::detail {

ExactValue ExactValue::of(long double magnitude)
{
    ExactValue value;
    value.approximate = magnitude;
    if (magnitude == 0)
        return value;
    int binaryExponent;
    long double fraction = std::frexp(magnitude, &binaryExponent); // in [0.5, 1)
    // 64 bits hold every extended mantissa, denormals included once normalised.
    value.mantissa.assign(static_cast<std::uint64_t>(std::ldexp(fraction, 64)));
    value.exponent = binaryExponent - 64;
    return value;
}

ExactValue withRaisedFraction(long double magnitude)
{
    const long double integerPart = std::trunc(magnitude);
    const long double fraction = magnitude - integerPart; // exact
    if (fraction == 0)
        return ExactValue::of(magnitude);

    const long double raised = fraction + fraction * 0x1p-63L;
    ExactValue value = ExactValue::of(raised);
    value.approximate = magnitude;
    if (integerPart != 0) {
        // Below 2^63 the integer part fits 64 bits; the raised fraction is at
        // most 1, so its exponent is negative and the sum exact.
        BigUnsigned sum(static_cast<std::uint64_t>(integerPart));
        sum.shiftLeft(-value.exponent);
        sum.addBig(value.mantissa);
        value.mantissa = sum;
    }
    return value;
}

namespace {

// floor(value / 10^scale), or floor(2 * value / 10^scale) when `doubled`.
BigUnsigned scaledQuotient(const ExactValue& value, int scale, bool doubled)
{
    BigUnsigned n = value.mantissa;
    if (value.exponent > 0)
        n.shiftLeft(value.exponent);
    if (scale < 0)
        n.multiplyByPowerOfTen(-scale);
    if (doubled)
        n.shiftLeft(1);
    // floor(floor(a / b) / c) == floor(a / (b c)): the divisions may follow each other.
    if (value.exponent < 0)
        n.shiftRight(-value.exponent);
    if (scale > 0)
        n.divideByPowerOfTen(scale);
    return n;
}

bool isBelow(const BigUnsigned& n, std::uint64_t limit)
{
    std::uint64_t small;
    return n.toU64(small) && small < limit;
}

} // namespace

int decimalExponent(const ExactValue& value)
{
    const long double logarithm = std::log10(value.approximate);
    int estimate = static_cast<int>(std::floor(logarithm));
    const long double offset = logarithm - estimate;
    // The logarithm is good to far better than 1e-9; only a value that close
    // to a power of ten needs the exact check.
    if (offset > 1e-9L && offset < 1 - 1e-9L)
        return estimate;
    for (;;) {
        BigUnsigned leading = scaledQuotient(value, estimate, false);
        if (leading.isZero()) {
            --estimate;
        } else if (!isBelow(leading, 10)) {
            ++estimate;
        } else {
            return estimate;
        }
    }
}

std::string roundedDigits(const ExactValue& value, int scale)
{
    // round(v) == floor((floor(2v) + 1) / 2) for v >= 0: half away from zero.
    BigUnsigned n = scaledQuotient(value, scale, true);
    n.add(1);
    n.shiftRight(1);
    return n.decimalDigits();
}

Significant roundSignificant(const ExactValue& value, int count)
{
    Significant result;
    result.exponent = decimalExponent(value);
    result.digits = roundedDigits(value, result.exponent - count + 1);
    if (static_cast<int>(result.digits.size()) > count) {
        // 99...95 and above rounded up to the next decade: 100...0
        result.digits.pop_back();
        ++result.exponent;
    }
    return result;
}

} // namespace numbers::detail
