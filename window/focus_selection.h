// A line edit selects its whole text when the keyboard brings the focus to it
// and drops the selection when the focus leaves; the toolkit tells screen
// readers of both, and some speak them: the value twice on arriving
// ("10 selected", then the box), "Text unselected." on leaving. The window
// keeps those two changes to itself; a selection the user makes is told.
#pragma once

// Installs, once for the program, the filter on what the toolkit tells
// screen readers.
void keepFocusSelectionsQuiet();
