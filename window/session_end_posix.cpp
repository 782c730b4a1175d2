// The desktop session's end outside Windows: the settings are written as
// when the program is ended from outside.
#include "window/base.h"

void TBase::sessionEnds(QSessionManager& /*manager*/)
{
    FinDeSession();
}
