// Symbolic links and junctions on Windows: reparse points that name another
// file, which the save treats as POSIX links.
#pragma once

#include <QString>

#include <windows.h>

namespace settings_file {

// A symbolic link or a junction (mount point): a name for another file.
bool isLink(DWORD reparseTag);

// What the reparse data of a symbolic link or junction, as
// FSCTL_GET_REPARSE_POINT gives it, names: the path the system follows (the
// substitute name), with '/' between names; a relative link's as it is
// written. ERROR_NOT_A_REPARSE_POINT for any other or malformed data.
DWORD targetOf(const void* data, DWORD size, QString& target);

// The target of the link open as `link` (FILE_FLAG_OPEN_REPARSE_POINT).
DWORD readLinkOf(HANDLE link, QString& target);

} // namespace settings_file
