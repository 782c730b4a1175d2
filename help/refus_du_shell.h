// What the Windows shell's refusal to open the help page means for the user.
#pragma once

#ifdef _WIN32

#include <QString>

#include <cstdint>
#include <optional>

namespace aide {

// For a result of ShellExecute of 32 or less: nothing when the page is
// missing, otherwise the short reason why the existing page was not shown.
std::optional<QString> raisonDuRefus(std::intptr_t resultat);

} // namespace aide

#endif // _WIN32
