// What a file has beyond its bytes, handed on to the new file that replaces it.
#pragma once

#include <QByteArray>

namespace settings_file {

// Gives `copy`, a new file of ours, the owner, group, permissions, ACL and
// extended attributes of the file `original` (no link). Returns false when any
// of them cannot be given: the original must then be rewritten rather than
// replaced, or something of it would be lost.
bool takeAttributes(const QByteArray& original, int copy);

} // namespace settings_file
