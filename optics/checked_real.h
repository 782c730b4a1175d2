// Extended arithmetic that fails instead of going on with an infinity or a
// not-a-number: every operation checks its result, so a division by zero, an
// invalid operation or an overflow stops the computation at the step that
// causes it. Underflow and inexact results go through, as they should.
#pragma once

#include <cmath>
#include <cstdint>
#include <stdexcept>

// A failed step of the computation; the zone that holds the step catches it.
struct ZoneFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class CheckedReal {
public:
    CheckedReal(long double value)
        : value_(checked(value))
    {
    }

    long double value() const { return value_; }

    friend CheckedReal operator+(CheckedReal a, CheckedReal b) { return a.value_ + b.value_; }
    friend CheckedReal operator-(CheckedReal a, CheckedReal b) { return a.value_ - b.value_; }
    friend CheckedReal operator*(CheckedReal a, CheckedReal b) { return a.value_ * b.value_; }
    friend CheckedReal operator/(CheckedReal a, CheckedReal b) { return a.value_ / b.value_; }
    friend CheckedReal sqrt(CheckedReal a) { return std::sqrt(a.value_); }

private:
    static long double checked(long double value)
    {
        if (!std::isfinite(value))
            throw ZoneFailure("opération invalide, division par zéro ou dépassement");
        return value;
    }

    long double value_;
};

// Rounds to the nearest integer, ties to even; fails when the result does not
// fit a signed 64-bit integer.
std::int64_t roundToInt64(CheckedReal value);
