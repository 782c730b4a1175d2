/*
 * Turns each line of the settings file into a pointer to the window control that holds it, then
 * reads, writes and limits that control according to its kind.
 */
#include "window/stored_controls.h"

#include "window/inputs_table.h"

#include <cstddef>

namespace {

// Merges lambdas into one callable, so std::visit picks the overload by pointer type; a kind
// without a matching handler fails to compile.
template <typename... Handlers> struct Overloaded : Handlers... {
    using Handlers::operator()...;
};

} // namespace

std::array<StoredControl, settings_file::kLines> storedControls(const TBase& w)
{
    std::array<StoredControl, settings_file::kLines> controls;
    // The stated return type gives every instantiation the same result, as std::visit requires,
    // though the member pointers differ in type.
    for (std::size_t line = 0; line < controls.size(); ++line)
        controls[line] =
            std::visit([&](const auto& held) -> StoredControl { return w.*held.control; }, kInputsTable[line].held);
    return controls;
}

void assign(const StoredControl& control, const settings_file::Value& value)
{
    // The value must hold an int for lists and radio groups and a QString for edits, otherwise
    // std::get throws std::bad_variant_access.
    std::visit(Overloaded{
                   [&](TComboBox* list) { list->select(std::get<int>(value)); },
                   [&](TRadioGroup* modes) { modes->setItemIndex(std::get<int>(value)); },
                   [&](TEdit* box) { box->setText(std::get<QString>(value)); },
               },
        control);
}

settings_file::Value valueOf(const StoredControl& control)
{
    return std::visit(Overloaded{
                          [](TComboBox* list) -> settings_file::Value { return list->currentIndex(); },
                          [](TRadioGroup* modes) -> settings_file::Value { return modes->itemIndex(); },
                          [](TEdit* box) -> settings_file::Value { return box->text(); },
                      },
        control);
}

void limitTextLengths(const TBase& w)
{
    const auto controls = storedControls(w);
    // One index serves both tables, so their orders must agree; get_if yields null for other
    // kinds, which are skipped.
    for (std::size_t line = 0; line < controls.size(); ++line)
        if (TEdit* const* box = std::get_if<TEdit*>(&controls[line]))
            (*box)->setMaxLength(settings_file::kLineTable[line].limit);
}
