// Fuzz target for the number texts: any bytes as text to both readings, and
// the bytes of any extended value to every writing.
#include "numbers/numbers.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// A written text is a number text that reads back. Only at the very top of
// the range may the reading overflow: its power of ten, built step by step,
// carries roundings that a value within a hair of the largest cannot absorb.
void checkReadsBack(const std::string& text, long double value)
{
    try {
        check(std::isfinite(numbers::readReal(text)));
    } catch (const numbers::ConversionError&) {
        check(std::fabs(value) > 1e4931L);
    }
}

void checkWritings(long double value)
{
    if (!std::isfinite(value))
        return;
    const std::string general = numbers::generalText(value);
    check(general.size() <= 24);
    checkReadsBack(general, value);
    checkReadsBack(numbers::fixedText(value, 4), value);
    for (int digits : {2, 3}) {
        const std::string cut = numbers::ChiffresSignif(digits, value);
        check(!cut.empty() && cut.size() <= general.size());
        check(general.compare(0, cut.find('E') == std::string::npos ? cut.size() : cut.find('E'), cut, 0,
                  cut.find('E') == std::string::npos ? cut.size() : cut.find('E'))
            == 0);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    numbers::setDecimalSeparator('.');
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const long double value = numbers::readReal(text);
        // A reading never yields an infinity or a not-a-number.
        check(std::isfinite(value));
        checkWritings(value);
    } catch (const numbers::ConversionError&) {
    }
    try {
        numbers::readInteger(text);
    } catch (const numbers::ConversionError&) {
    }
    if (size >= 10) {
        long double value = 0;
        std::memcpy(&value, data, 10);
        checkWritings(value);
    }
    return 0;
}
