// What a file has beyond its bytes, handed on to the new file that replaces it.
#pragma once

#include "settings_file/names_posix.h"

namespace settings_file {

// Gives `copy`, a new file of ours, the owner, group, permissions, ACL and
// extended attributes of the file `original` (no link). Returns 0, or the
// error of the first call that failed: something of the original would then
// be lost if the copy took its place.
int takeAttributes(const FolderAndName& original, int copy);

} // namespace settings_file
