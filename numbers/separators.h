// The separators as the conversions see them (the setters are public).
#pragma once

#include <string>

namespace numbers::detail {

const std::string& thousandsSeparator();

struct Separators {
    char decimal = '.';
    std::string thousands;
};

// The user's regional settings, read without touching the process locale;
// each platform has its own source file for it.
Separators regionalSeparators();

} // namespace numbers::detail
