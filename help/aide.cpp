#include "help/aide.h"

// Placeholder until the launcher lands.
void OuvreAide() {}
void OuvreDocument(const QString&, const QString&) {}
void FichierAbsent(const QString&) {}
