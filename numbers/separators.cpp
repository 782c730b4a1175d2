#include "numbers/separators.h"
#include "numbers/numbers.h"

#include <clocale>
#include <cstring>
#include <langinfo.h>
#include <locale.h>

namespace numbers {

namespace {

struct Separators {
    char decimal = '.';
    std::string thousands;
};

// The user's regional settings (LC_NUMERIC and friends), read without
// touching the process locale.
Separators fromUserSettings()
{
    Separators separators;
    locale_t user = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    if (user == static_cast<locale_t>(nullptr))
        return separators;
    const char* radix = nl_langinfo_l(RADIXCHAR, user);
    if (radix != nullptr && std::strlen(radix) == 1)
        separators.decimal = radix[0];
    const char* grouping = nl_langinfo_l(THOUSEP, user);
    if (grouping != nullptr)
        separators.thousands = grouping;
    freelocale(user);
    return separators;
}

Separators& current()
{
    static Separators separators = fromUserSettings();
    return separators;
}

} // namespace

char decimalSeparator()
{
    return current().decimal;
}
void setDecimalSeparator(char separator)
{
    current().decimal = separator;
}
void setThousandsSeparator(std::string separator)
{
    current().thousands = std::move(separator);
}

namespace detail {
const std::string& thousandsSeparator()
{
    return current().thousands;
}
} // namespace detail

} // namespace numbers
