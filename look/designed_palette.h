// The window's own colours, the same on every desktop theme.
#pragma once

#include <QPalette>

// Every role of every colour group is set, so nothing of the desktop's palette
// (a dark theme, say) shows through: grey face, white inputs, black text, and
// the grey of disabled texts.
QPalette designedPalette();
