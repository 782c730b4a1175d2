// What the Windows shell's refusal to open the help page means for the user.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace help {

// For a result of ShellExecute of 32 or less: nothing when the page is
// missing, otherwise the short reason why the existing page was not shown.
std::optional<QString> refusalReason(std::intptr_t result);

} // namespace help
