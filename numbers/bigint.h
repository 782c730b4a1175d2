// A non-negative integer of fixed capacity, large enough to hold any 80-bit
// extended value times any power of ten the number texts need, exactly.
// Only the few operations the decimal conversions use; no allocation.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace numbers::detail {

class BigUnsigned {
public:
    // The smallest denormal times 10^4970, or the largest extended value,
    // needs about 520 words of 32 bits.
    static constexpr int kCapacity = 640;

    BigUnsigned() = default;
    explicit BigUnsigned(std::uint64_t value) { assign(value); }
    // Copies only the words in use: most values need two or three of them.
    BigUnsigned(const BigUnsigned& other) { *this = other; }
    BigUnsigned& operator=(const BigUnsigned& other);

    void assign(std::uint64_t value);

    bool isZero() const { return size_ == 0; }
    int bitLength() const;
    // True, and the value in `out`, when it fits 64 bits.
    bool toU64(std::uint64_t& out) const;

    void add(std::uint64_t value);
    void multiply(std::uint32_t factor);
    void multiplyByPowerOfTen(int exponent);
    // Floor division; returns the remainder.
    std::uint32_t divide(std::uint32_t divisor);
    // The same by 10^9, with a constant divisor the compiler turns into a
    // multiplication: huge values divide by it hundreds of times.
    std::uint32_t divideByBillion();
    void divideByPowerOfTen(int exponent);
    void shiftLeft(int bits);
    void shiftRight(int bits); // floor

    void addBig(const BigUnsigned& other);

    std::string decimalDigits() const;

private:
    void trim();

    std::array<std::uint32_t, kCapacity> words_; // little endian, only [0, size_) valid
    int size_ = 0;
};

} // namespace numbers::detail
