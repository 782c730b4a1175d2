// The controls of the settings file's lines, and the one way each kind of
// control takes and gives its value.
#pragma once

#include "settings_file/stored_inputs.h"
#include "window/controls.h"
#include "window/group_boxes.h"
#include "window/list_control.h"

#include <array>
#include <variant>

class TBase;

using StoredControl = std::variant<TComboBox*, TRadioGroup*, TEdit*>;

// The controls in the order of the file's lines, from the inputs' table
// (inputs_table.cpp).
std::array<StoredControl, settings_file::kLines> storedControls(const TBase& w);

// Selects the index or sets the text; the control raises whatever event its
// own rules give that.
void assign(const StoredControl& control, const settings_file::Value& value);
settings_file::Value valueOf(const StoredControl& control);

// Each box takes no longer a text than its line holds.
void limitTextLengths(const TBase& w);
