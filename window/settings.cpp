// The settings file, UserCfg.txt in the working directory: the inputs of the
// window, one per line, restored at creation and written at close.
#include "window/base.h"

#include "settings_file/store.h"
#include "window/stored_controls.h"

#include <cstddef>
#include <cstdio>
#include <exception>
#include <optional>

void TBase::readSettings()
{
    const settings_file::Restore start = Reglages.readAtStart();
    // One assignment per control, in file order; a control given no value
    // keeps the one it was built with.
    const auto controls = storedControls(*this);
    for (std::size_t line = 0; line < controls.size(); ++line)
        if (const std::optional<settings_file::Value>& value = start.values[line])
            assign(controls[line], *value);
}

void TBase::EcritReglages()
{
    const auto controls = storedControls(*this);
    settings_file::Values values;
    for (std::size_t line = 0; line < controls.size(); ++line)
        values[line] = valueOf(controls[line]);
    Reglages.save(values);
}

bool TBase::FinDeSession()
{
    try {
        EcritReglages();
        return true;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        std::fflush(stderr);
        return false;
    }
}
