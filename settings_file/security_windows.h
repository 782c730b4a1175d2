// Who owns a file on Windows, in the terms the save compares owners in: a
// number for each security identifier (SID), the same for the same SID
// throughout the run. This user's own number is never 0, the number POSIX
// gives root: nobody on Windows is exempt from the owner rule.
#pragma once

#include <cstdint>
#include <windows.h>

namespace settings_file {

// An owner no SID was read for: never this user's number.
inline constexpr std::uint32_t kUnknownOwner = 0xffffffffu;

// The number of this process's user. The default owner the process gives
// its new files (the Administrators group for an elevated administrator)
// has the same number: what the program made is its own.
std::uint32_t currentOwner();

// The owner's number of the file open as `file` (with READ_CONTROL), and
// whether its access list lets anybody but that owner, the system and the
// administrators add names to it (for a folder: the POSIX group or other
// write bits). GetSecurityInfo's error, if it fails.
DWORD ownerOf(HANDLE file, std::uint32_t& owner, bool& othersMayAddNames);

// Whether the volume of `file` keeps access lists (FILE_PERSISTENT_ACLS):
// FAT32 and exFAT do not.
bool keepsAccessLists(HANDLE file);

} // namespace settings_file
