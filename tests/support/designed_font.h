// Whether a widget really draws with the window's font, Arial 12 px, or a
// font with Arial's metrics (Liberation Sans) that the font system put in its
// place: asking for a family says nothing of what was found.
#pragma once

#include <QString>

class QFont;

// Empty when `font` resolves to Arial or Liberation Sans at 12 px; else what
// it resolved to.
QString designedFontMismatch(const QFont& font);

// Why the check cannot be made here: no Arial nor Liberation Sans installed.
// Empty when it can.
QString designedFontMissing();
