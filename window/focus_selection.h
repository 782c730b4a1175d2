// A line edit selects its whole text (or puts its cursor) when the keyboard
// brings the focus to it and drops the selection when the focus leaves; the
// toolkit tells screen readers before it tells them of the focus, and some
// speak it: the value twice on arriving ("10 selected", then the box), "Text
// unselected." on leaving, or, for an empty box, that alone in place of the
// box. The window keeps those changes to itself; what the user does in the
// box is told.
#pragma once

// Installs, once for the program, the filter on what the toolkit tells
// screen readers.
void keepFocusSelectionsQuiet();
