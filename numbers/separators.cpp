/*
 * Keeps one pair of separators for the whole process: the first access loads the regional
 * settings, and the setters then overwrite what later calls read.
 */
#include "numbers/separators.h"
#include "numbers/numbers.h"

namespace numbers {

namespace {

detail::Separators& current()
{
    static detail::Separators separators = detail::regionalSeparators();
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
// The reference sees later changes.
const std::string& thousandsSeparator()
{
    return current().thousands;
}
} // namespace detail

} // namespace numbers
