// The window's eleven inputs, said once: for each, the line of UserCfg.txt
// that keeps it, the member of the computation's inputs it gives, the control
// that holds it, and the field a failed computation names when it is at
// fault. The map of controls to file lines (storedControls, in
// stored_controls.cpp), the calculator's inputs and the control told of a
// failure (calcul.cpp) all follow from this table.
#pragma once

#include "optics/optics.h"
#include "settings_file/stored_inputs.h"
#include "window/base.h"

#include <array>
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

// A control and the input it gives: a list's or the modes' index, a box's text.
template <typename Control, typename Value> struct Holds {
    Control* TBase::*control;
    Value optics::Inputs::*input;
};
using HeldInput = std::variant<Holds<TComboBox, int>, Holds<TRadioGroup, int>, Holds<TEdit, std::string>>;

struct WindowInput {
    const char* line; // its name in the file's table, kLineTable
    HeldInput held;
    optics::Field field; // None: a failure is never laid at it
};

// In the order of the file's lines.
inline constexpr WindowInput kInputsTable[] = {
    {"format", Holds<TComboBox, int>{&TBase::Format, &optics::Inputs::format}, optics::Field::Format},
    {"focal", Holds<TComboBox, int>{&TBase::Focale, &optics::Inputs::focal}, optics::Field::Focal},
    {"aperture", Holds<TComboBox, int>{&TBase::Ouverture, &optics::Inputs::aperture}, optics::Field::Aperture},
    {"typed focal", Holds<TEdit, std::string>{&TBase::FocDiff, &optics::Inputs::typedFocal}, optics::Field::TypedFocal},
    {"typed width", Holds<TEdit, std::string>{&TBase::FrmH, &optics::Inputs::typedWidth}, optics::Field::TypedWidth},
    {"typed height", Holds<TEdit, std::string>{&TBase::FrmV, &optics::Inputs::typedHeight}, optics::Field::TypedHeight},
    {"imposed circle", Holds<TEdit, std::string>{&TBase::CConf, &optics::Inputs::imposedCircle},
        optics::Field::ImposedCircle},
    {"distance", Holds<TEdit, std::string>{&TBase::Distance, &optics::Inputs::distance}, optics::Field::Distance},
    {"circle mode", Holds<TRadioGroup, int>{&TBase::CalculCoC, &optics::Inputs::circleMode}, optics::Field::None},
    {"photosite size", Holds<TEdit, std::string>{&TBase::TaillePhS, &optics::Inputs::photositeSize},
        optics::Field::PhotositeSize},
    {"photosite factor", Holds<TEdit, std::string>{&TBase::CoeffPhS, &optics::Inputs::photositeFactor},
        optics::Field::PhotositeFactor},
};

namespace inputs_table_checks {

// Row by row, the file's line of the same name: a row moved, or a line added
// to one table and not the other, stops the build.
consteval bool inFileOrder()
{
    if (std::size(kInputsTable) != std::size(settings_file::kLineTable))
        return false;
    for (std::size_t i = 0; i < std::size(kInputsTable); ++i)
        if (std::string_view(kInputsTable[i].line) != settings_file::kLineTable[i].name)
            return false;
    return true;
}
static_assert(inFileOrder(), "the inputs' rows follow the file's lines, one each");

// No control, input or field said twice.
consteval bool eachOnce()
{
    const auto same = [](const HeldInput& a, const HeldInput& b) {
        return a.index() == b.index()
            && std::visit(
                [&](const auto& x) {
                    const auto& y = std::get<std::decay_t<decltype(x)>>(b);
                    return x.control == y.control || x.input == y.input;
                },
                a);
    };
    for (std::size_t i = 0; i < std::size(kInputsTable); ++i)
        for (std::size_t j = i + 1; j < std::size(kInputsTable); ++j)
            if (same(kInputsTable[i].held, kInputsTable[j].held)
                || (kInputsTable[i].field != optics::Field::None && kInputsTable[i].field == kInputsTable[j].field))
                return false;
    return true;
}
static_assert(eachOnce(), "each control, input and field in one row");

} // namespace inputs_table_checks

// The inputs a failure may be laid at.
inline constexpr std::size_t kFaultableInputs = [] {
    std::size_t count = 0;
    for (const WindowInput& input : kInputsTable)
        count += input.field != optics::Field::None;
    return count;
}();
