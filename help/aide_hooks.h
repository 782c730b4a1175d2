// Replaceable pieces of the help launcher, so that tests can watch it without
// a modal box waiting for a click.
#pragma once

#include <QString>

#include <functional>

namespace aide {

// Shows a warning and returns when the user has dismissed it.
using Avertisseur = std::function<void(const QString& titre, const QString& texte)>;

// The modal warning box: warning icon, a single OK button, no owner window.
void BoiteAvertissement(const QString& titre, const QString& texte);

// What FichierAbsent calls; BoiteAvertissement unless replaced.
Avertisseur& avertisseur();

// Called once each opener started by OuvreDocument is over, after its warning
// if it failed. Empty unless set.
std::function<void()>& finOuvreur();

} // namespace aide
