// Closed choice boxes that show their entries whole.
#pragma once

class QStyle;

// A style whose text area in an editable choice box takes all the room that
// the arrow and the inner margins can spare, keeping the box's size and font.
// One for the whole program, made on first use; the application owns it.
QStyle* wholeEntriesStyle();
