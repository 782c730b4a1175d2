/*
 * Does arithmetic in place on 32-bit words, least significant first, carrying through 64-bit
 * intermediates. Operations leave the top word in use non-zero, and zero as no words at all;
 * bitLength and toU64 rest on that. Words from size_ up hold leftovers, so code that grows a value
 * writes a word before reading it. Growth by a carry or a shift passes ensureRoom first.
 * decimalDigits peels its digits from a copy with divideByBillion.
 */
#include "numbers/bigint.h"

#include <algorithm>
#include <cstdlib>
#include <charconv>

namespace numbers::detail {

namespace {
// The conversions never need more than about 520 words; should that ever be
// wrong, stop rather than write past the end.
void ensureRoom(int words)
{
    if (words > BigUnsigned::kCapacity)
        std::abort();
}

constexpr std::uint32_t kBillion = 1000000000u; // the largest power of ten in a word
constexpr std::uint32_t kPowersOfTen[10] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, kBillion};
} // namespace

void BigUnsigned::assign(std::uint64_t value)
{
    words_[0] = static_cast<std::uint32_t>(value);
    words_[1] = static_cast<std::uint32_t>(value >> 32);
    size_ = 2;
    trim();
}

BigUnsigned& BigUnsigned::operator=(const BigUnsigned& other)
{
    size_ = other.size_;
    std::copy(other.words_.begin(), other.words_.begin() + size_, words_.begin());
    return *this;
}

void BigUnsigned::trim()
{
    while (size_ > 0 && words_[size_ - 1] == 0)
        --size_;
}

int BigUnsigned::bitLength() const
{
    if (size_ == 0)
        return 0;
    // __builtin_clz is undefined for 0, which the non-zero top word rules out. For 2^32, words {0,
    // 1}: 32 + (32 - 31) = 33.
    return 32 * (size_ - 1) + (32 - __builtin_clz(words_[size_ - 1]));
}

bool BigUnsigned::toU64(std::uint64_t& out) const
{
    if (size_ > 2)
        return false;
    out = 0;
    for (int i = size_ - 1; i >= 0; --i)
        out = (out << 32) | words_[i];
    return true;
}

void BigUnsigned::add(std::uint64_t value)
{
    int i = 0;
    while (value != 0) {
        if (i == size_) {
            ensureRoom(size_ + 1);
            // The sum below reads this word, so it must be set first.
            words_[size_++] = 0;
        }
        std::uint64_t sum = std::uint64_t(words_[i]) + static_cast<std::uint32_t>(value);
        words_[i] = static_cast<std::uint32_t>(sum);
        // At most (2^32 - 1) + 1, so it cannot overflow; the loop ends once nothing is left to
        // carry.
        value = (value >> 32) + (sum >> 32);
        ++i;
    }
}

void BigUnsigned::addBig(const BigUnsigned& other)
{
    std::uint64_t carry = 0;
    int n = std::max(size_, other.size_);
    for (int i = 0; i < n; ++i) {
        std::uint64_t sum = carry + (i < size_ ? words_[i] : 0) + (i < other.size_ ? other.words_[i] : 0);
        words_[i] = static_cast<std::uint32_t>(sum);
        carry = sum >> 32;
    }
    // No room check for n: both operands already fit.
    size_ = n;
    if (carry != 0) {
        ensureRoom(size_ + 1);
        words_[size_++] = static_cast<std::uint32_t>(carry);
    }
}

void BigUnsigned::multiply(std::uint32_t factor)
{
    std::uint64_t carry = 0;
    for (int i = 0; i < size_; ++i) {
        // Fits 64 bits even at the extremes: (2^32 - 1)^2 + (2^32 - 1) is below 2^64.
        std::uint64_t product = std::uint64_t(words_[i]) * factor + carry;
        words_[i] = static_cast<std::uint32_t>(product);
        carry = product >> 32;
    }
    if (carry != 0) {
        ensureRoom(size_ + 1);
        words_[size_++] = static_cast<std::uint32_t>(carry);
    }
    trim();
}

void BigUnsigned::multiplyByPowerOfTen(int exponent)
{
    // 10^20 is applied as 10^9, 10^9, then 10^2; a zero or negative exponent changes nothing.
    for (; exponent >= 9; exponent -= 9)
        multiply(kBillion);
    if (exponent > 0)
        multiply(kPowersOfTen[exponent]);
}

namespace {
// Long division from the top word down, in place; the divisor must not be 0. The remainder stays
// below the divisor, so each quotient fits one word. {0, 1} by 10: 1 gives 0 remainder 1, then
// 2^32 gives 429496729 remainder 6.
template <typename Divisor> std::uint32_t divideWords(std::uint32_t* words, int size, Divisor divisor)
{
    std::uint64_t remainder = 0;
    for (int i = size - 1; i >= 0; --i) {
        std::uint64_t current = (remainder << 32) | words[i];
        words[i] = static_cast<std::uint32_t>(current / divisor);
        remainder = current % divisor;
    }
    return static_cast<std::uint32_t>(remainder);
}
struct Billion {
    friend std::uint64_t operator/(std::uint64_t n, Billion) { return n / kBillion; }
    friend std::uint64_t operator%(std::uint64_t n, Billion) { return n % kBillion; }
};
} // namespace

std::uint32_t BigUnsigned::divide(std::uint32_t divisor)
{
    std::uint32_t remainder = divideWords(words_.data(), size_, divisor);
    trim();
    return remainder;
}

std::uint32_t BigUnsigned::divideByBillion()
{
    std::uint32_t remainder = divideWords(words_.data(), size_, Billion{});
    trim();
    return remainder;
}

void BigUnsigned::divideByPowerOfTen(int exponent)
{
    // floor(floor(a / b) / c) == floor(a / (b c)), so the steps may be taken one by one.
    for (; exponent >= 9 && size_ > 0; exponent -= 9)
        divideByBillion();
    // The loop can stop at zero with exponent still above 9; the size_ test then also keeps the
    // table index in range.
    if (exponent > 0 && size_ > 0)
        divide(kPowersOfTen[exponent]);
}

void BigUnsigned::shiftLeft(int bits)
{
    if (size_ == 0 || bits <= 0)
        return;
    const int wordShift = bits / 32;
    const int bitShift = bits % 32;
    ensureRoom(size_ + wordShift + 1);
    words_[size_ + wordShift] = 0;
    // From the top down, so that a shifted word never lands on one not yet read; each step adds
    // its high half to the word the previous step stored.
    for (int i = size_ - 1; i >= 0; --i) {
        std::uint64_t w = std::uint64_t(words_[i]) << bitShift;
        words_[i + wordShift + 1] |= static_cast<std::uint32_t>(w >> 32);
        words_[i + wordShift] = static_cast<std::uint32_t>(w);
    }
    std::fill(words_.begin(), words_.begin() + wordShift, 0u);
    size_ += wordShift + 1;
    trim();
}

void BigUnsigned::shiftRight(int bits)
{
    if (bits <= 0)
        return;
    const int wordShift = bits / 32;
    const int bitShift = bits % 32;
    if (wordShift >= size_) {
        size_ = 0;
        return;
    }
    const int n = size_ - wordShift;
    // From the bottom up, as each word is read at or above the place it is written.
    for (int i = 0; i < n; ++i) {
        std::uint64_t low = words_[i + wordShift];
        std::uint64_t high = i + wordShift + 1 < size_ ? words_[i + wordShift + 1] : 0;
        words_[i] = static_cast<std::uint32_t>(((high << 32) | low) >> bitShift);
    }
    size_ = n;
    trim();
}

std::string BigUnsigned::decimalDigits() const
{
    std::uint64_t small;
    char buffer[24];
    if (toU64(small)) {
        auto end = std::to_chars(buffer, buffer + sizeof buffer, small).ptr;
        return std::string(buffer, end);
    }
    // Peel off nine digits at a time, least significant first.
    BigUnsigned rest = *this;
    std::string groups;
    while (!rest.isZero()) {
        std::uint32_t chunk = rest.divideByBillion();
        for (int i = 0; i < 9; ++i) {
            groups.push_back(char('0' + chunk % 10));
            chunk /= 10;
        }
    }
    // 2^64 gives the chunks 709551616, 446744073 and 18; the last is padded to nine digits, and
    // its leading zeros stand at the end of the reversed text.
    while (groups.size() > 1 && groups.back() == '0')
        groups.pop_back();
    return std::string(groups.rbegin(), groups.rend());
}

} // namespace numbers::detail
