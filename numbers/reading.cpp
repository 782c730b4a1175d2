// Text to number. Reading a real follows the calculator's own recipe (digits
// accumulated in extended arithmetic, then one multiplication or division by
// a power of ten built by repeated multiplication), not a correctly rounded
// parse, so that long inputs give the same last bits everywhere.
#include "numbers/numbers.h"
#include "numbers/separators.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace numbers {

namespace {

constexpr std::size_t kLongestNumber = 255;

[[noreturn]] void refuse(std::string_view text, const char* what)
{
    constexpr std::size_t kShown = 60;
    std::string shown(text.substr(0, kShown));
    if (text.size() > kShown)
        shown += "...";
    throw ConversionError("\"" + shown + "\" " + what);
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string_view trimmedOfControls(std::string_view text)
{
    auto isBlank = [](char c) { return static_cast<unsigned char>(c) < 33; };
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// 10^count by repeated multiplication by ten; infinite once past the range.
long double powerOfTen(long long count)
{
    long double power = 1;
    for (long long i = 0; i < count && !std::isinf(power); ++i)
        power *= 10;
    return power;
}

} // namespace

long double readReal(std::string_view text)
{
    const std::string_view original = text;
    text = text.substr(0, text.find('\0'));

    const char separator = decimalSeparator();
    const std::string& thousands = detail::thousandsSeparator();
    if (!thousands.empty() && thousands != std::string(1, separator) && text.find(thousands) != std::string_view::npos)
        refuse(original, "contient un séparateur de milliers");

    text = trimmedOfControls(text);
    if (text.size() > kLongestNumber)
        refuse(original, "est trop long");

    std::size_t i = 0;
    const std::size_t end = text.size();
    bool negative = false;
    if (i < end && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';

    // Digits before and after the separator form one integer, exact while it
    // fits 64 bits (each step would be exact in extended arithmetic too).
    std::uint64_t exact = 0;
    long double mantissa = 0;
    bool inExtended = false;
    int digitCount = 0;
    int decimals = 0;
    auto takeDigit = [&](char c) {
        const int digit = c - '0';
        if (!inExtended && exact <= (std::numeric_limits<std::uint64_t>::max() - 9) / 10) {
            exact = exact * 10 + digit;
        } else {
            if (!inExtended)
                mantissa = static_cast<long double>(exact);
            inExtended = true;
            mantissa = mantissa * 10 + digit;
        }
        ++digitCount;
    };
    while (i < end && isDigit(text[i]))
        takeDigit(text[i++]);
    if (i < end && text[i] == separator) {
        ++i;
        while (i < end && isDigit(text[i])) {
            takeDigit(text[i++]);
            ++decimals;
        }
    }
    if (digitCount == 0)
        refuse(original, "n'est pas un nombre");
    if (!inExtended)
        mantissa = static_cast<long double>(exact);

    // The exponent is read exactly; past a million its size no longer matters.
    long long exponent = 0;
    if (i < end && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < end && (text[i] == '+' || text[i] == '-'))
            negativeExponent = text[i++] == '-';
        if (i == end || !isDigit(text[i]))
            refuse(original, "n'est pas un nombre");
        while (i < end && isDigit(text[i])) {
            if (exponent < 1000000)
                exponent = exponent * 10 + (text[i] - '0');
            ++i;
        }
        if (negativeExponent)
            exponent = -exponent;
    }
    if (i != end)
        refuse(original, "n'est pas un nombre");

    const long long scale = exponent - decimals;
    const long double power = powerOfTen(scale < 0 ? -scale : scale);
    long double value;
    if (scale >= 0) {
        value = mantissa * power;
        // 0 times an infinite power is invalid, anything else overflows.
        if (std::isinf(power) || std::isinf(value))
            refuse(original, "dépasse les limites");
    } else {
        value = mantissa / power;
    }
    return negative ? -value : value;
}

std::int32_t readInteger(std::string_view text)
{
    std::size_t i = 0;
    const std::size_t end = text.size();
    while (i < end && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < end && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';

    int base = 10;
    if (i < end && text[i] == '$') {
        base = 16, ++i;
    } else if (i < end && (text[i] == 'x' || text[i] == 'X')) {
        base = 16, ++i;
    } else if (i + 1 < end && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16, i += 2;
    } else if (i < end && text[i] == '%') {
        base = 2, ++i;
    } else if (i < end && text[i] == '&') {
        base = 8, ++i;
    }

    // Decimal digits must fit the signed range; other bases any 32-bit pattern.
    const std::uint64_t limit = base != 10 ? 0xFFFFFFFFu : negative ? 0x80000000u : 0x7FFFFFFFu;
    std::uint64_t value = 0;
    const std::size_t firstDigit = i;
    for (; i < end; ++i) {
        const char c = text[i];
        int digit;
        if (isDigit(c))
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            break;
        if (digit >= base)
            break;
        value = value * base + digit;
        if (value > limit)
            refuse(text, "dépasse les limites d'un entier");
    }
    if (i == firstDigit || i != end)
        refuse(text, "n'est pas un entier");

    const auto pattern = static_cast<std::uint32_t>(value);
    return static_cast<std::int32_t>(negative ? 0u - pattern : pattern);
}

} // namespace numbers
