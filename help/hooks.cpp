/*
 * Keeps both hooks in function-local statics, returned by reference so callers can replace them.
 */
#include "help/hooks.h"

namespace help {

Warner& warner()
{
    static Warner current = warningBox;
    return current;
}

std::function<void()>& openerFinished()
{
    static std::function<void()> current;
    return current;
}

} // namespace help
