#include "help/aide_hooks.h"

namespace aide {

Avertisseur& avertisseur()
{
    static Avertisseur courant = BoiteAvertissement;
    return courant;
}

std::function<void()>& finOuvreur()
{
    static std::function<void()> courant;
    return courant;
}

} // namespace aide
