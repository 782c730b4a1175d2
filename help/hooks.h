// Replaceable pieces of the help launcher, so that tests can watch it without
// a modal box waiting for a click.
#pragma once

#include <QString>

#include <functional>

namespace help {

// Shows a warning and returns when the user has dismissed it.
using Warner = std::function<void(const QString& title, const QString& text)>;

// The modal warning box: warning icon, a single OK button, no owner window.
void warningBox(const QString& title, const QString& text);

// What FichierAbsent calls; warningBox unless replaced.
Warner& warner();

// Called once each opener started by OuvreDocument is over, after its warning
// if it failed. Empty unless set.
std::function<void()>& openerFinished();

} // namespace help
