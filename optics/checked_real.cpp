#include "optics/checked_real.h"

std::int64_t roundToInt64(CheckedReal value)
{
    // nearbyintl rounds ties to even under the default rounding mode; 2^63
    // itself is exact in extended precision, so the bounds compare exactly.
    const long double rounded = std::nearbyint(value.value());
    constexpr long double kLimit = 9223372036854775808.0L;
    if (rounded < -kLimit || rounded >= kLimit)
        throw ZoneFailure("entier hors limites");
    return static_cast<std::int64_t>(rounded);
}
