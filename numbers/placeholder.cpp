// Temporary: a rough stand-in until the exact conversions land.
#include "numbers/numbers.h"
#include <cstdio>
#include <cstdlib>
namespace numbers {
static char g_dec = '.';
long double readReal(std::string_view t) {
    // The view may lack a terminating zero, so strtold gets a copy; e ends up where parsing
    // stopped.
    std::string s(t); char* e = nullptr; long double v = std::strtold(s.c_str(), &e);
    // Leftover text makes *e nonzero; empty input leaves it zero and needs its own test.
    if (s.empty() || *e) throw ConversionError("bad number: " + s);
    return v;
}
std::int32_t readInteger(std::string_view t) {
    std::string s(t); char* e = nullptr; long v = std::strtol(s.c_str(), &e, 10);
    if (s.empty() || *e) throw ConversionError("bad integer: " + s);
    return std::int32_t(v);
}
std::string integerText(std::int64_t v) { return std::to_string(v); }
std::string fixedText(long double v, int d) { char b[128]; std::snprintf(b, sizeof b, "%.*Lf", d, v); return b; }
std::string generalText(long double v) { char b[128]; std::snprintf(b, sizeof b, "%.15Lg", v); return b; }
std::string ChiffresSignif(int digits, long double x) {
    // p is the first digit's position counted from 1, past any minus sign.
    std::string s = generalText(x); std::size_t p = x < 0 ? 2 : 1;
    if (s.size() >= p && s[p - 1] == '0') {
        std::size_t z = 0; while (p + 1 + z < s.size() && s[p + 1 + z] == '0') ++z;
        // Cuts without rounding: 0.0123 with 2 digits has p = 1 and z = 1, so five characters
        // stay, "0.012".
        return s.substr(0, p + z + digits + 1);
    }
    return s.substr(0, p + digits);
}
char decimalSeparator() { return g_dec; }
void setDecimalSeparator(char c) { g_dec = c; }
void setThousandsSeparator(std::string) {}
}
