// The settings file, UserCfg.txt in the working directory: the inputs of the
// window, one per line, restored at creation and written at close.
#include "window/base.h"

#include "settings_file/store.h"
#include "window/stored_controls.h"

#include <cstdio>
#include <stdexcept>

bool TBase::readSettings()
{
    const std::optional<settings_file::Restore> found = Reglages.readAtStart();
    if (!found)
        return false;
    // One line at a time, in file order. What the lines before a stop wrote
    // stays wherever the defaults do not overwrite it.
    const auto controls = storedControls(*this);
    for (qsizetype line = 0; line < found->applied.size(); ++line)
        assign(controls[std::size_t(line)], found->applied[line]);
    return found->applied.size() == settings_file::kLines;
}

void TBase::EcritReglages()
{
    const auto controls = storedControls(*this);
    settings_file::Values values;
    for (std::size_t line = 0; line < controls.size(); ++line)
        values[line] = valueOf(controls[line]);
    if (const settings_file::Failure failure = Reglages.save(values))
        throw std::runtime_error(failure->toStdString());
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
