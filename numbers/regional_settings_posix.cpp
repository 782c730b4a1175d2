// The user's separators from LC_NUMERIC and friends.
#include "numbers/separators.h"

#include <cstring>
#include <langinfo.h>
#include <locale.h>

namespace numbers::detail {

Separators regionalSeparators()
{
    Separators separators;
    locale_t user = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    // On failure the defaults stand: a point and no thousands separator.
    if (user == static_cast<locale_t>(nullptr))
        return separators;
    const char* radix = nl_langinfo_l(RADIXCHAR, user);
    // The decimal field holds one char, so a multibyte radix leaves the default.
    if (radix != nullptr && std::strlen(radix) == 1)
        separators.decimal = radix[0];
    const char* grouping = nl_langinfo_l(THOUSEP, user);
    // Copied into the string before freelocale, which may invalidate the pointer.
    if (grouping != nullptr)
        separators.thousands = grouping;
    freelocale(user);
    return separators;
}

} // namespace numbers::detail
