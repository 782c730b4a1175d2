// The user's separators from the Region settings of Windows.
#include "numbers/separators.h"

#include <iterator>
#include <windows.h>

namespace numbers::detail {

namespace {

// One locale text of the user's, in UTF-8; empty when Windows has none.
std::string userLocaleText(LCTYPE item)
{
    wchar_t wide[16] = {};
    const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, item, wide, int(std::size(wide)));
    if (length <= 1)
        return {};
    char narrow[64] = {};
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide, length - 1, narrow, int(sizeof narrow), nullptr, nullptr);
    return std::string(narrow, bytes > 0 ? bytes : 0);
}

} // namespace

Separators regionalSeparators()
{
    Separators separators;
    const std::string decimal = userLocaleText(LOCALE_SDECIMAL);
    if (decimal.size() == 1)
        separators.decimal = decimal[0];
    separators.thousands = userLocaleText(LOCALE_STHOUSAND);
    return separators;
}

} // namespace numbers::detail
