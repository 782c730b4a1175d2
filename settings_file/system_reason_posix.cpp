#include "settings_file/system_reason_posix.h"

#include <cstring>
#include <cwchar>
#include <string>

QString systemReason(int error)
{
    const char* message = std::strerror(error);
    // The C library translates its messages into the codeset of LC_CTYPE;
    // the wide conversion of that same locale reads them back.
    std::mbstate_t state{};
    const char* source = message;
    const std::size_t length = std::mbsrtowcs(nullptr, &source, 0, &state);
    if (length == static_cast<std::size_t>(-1))
        return QString::fromLocal8Bit(message);
    std::wstring wide(length, L'\0');
    source = message;
    state = std::mbstate_t{};
    std::mbsrtowcs(wide.data(), &source, length, &state);
    return QString::fromStdWString(wide);
}
