// Closed choice boxes that show their entries whole.
#pragma once

#include <QComboBox>

#include <initializer_list>

// Gives the boxes a style whose text area takes all the room that the arrow
// and the inner margins can spare, keeping the boxes' size and font. The style
// belongs to owner.
void showWholeEntries(std::initializer_list<QComboBox*> boxes, QObject* owner);
