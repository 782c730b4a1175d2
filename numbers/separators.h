// The separators as the conversions see them (the setters are public).
#pragma once

#include <string>

namespace numbers::detail {
const std::string& thousandsSeparator();
} // namespace numbers::detail
