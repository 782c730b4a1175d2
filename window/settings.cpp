// The settings file, UserCfg.txt: nothing is restored or written yet.
#include "window/base.h"

bool TBase::LitReglages()
{
    return false;
}

void TBase::EcritReglages() {}
