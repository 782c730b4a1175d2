// The program's temporaries: the new files it writes beside a name before
// renaming them over it, and those a killed writer left.
#pragma once

#include "settings_file/file_system.h"

#include <QStringList>

namespace settings_file {

// ".profchamp-", the name the program writes (never a link's target, whose
// name may be as long as a name can be) and a point; makeTemporary adds six
// random letters or digits.
QString temporaryPrefix(const QString& name);

// Where a replace that moves the old file aside first (Windows' ReplaceFileW)
// puts it: the temporary's name and ".ancien". Not a temporary's name: never
// removed as stale, it may hold the only copy of the old file.
QString replacedCopyOf(const QString& temporary);

// Removes from `folder` the temporaries of `names` that a killed writer left:
// only regular files of this user, with exactly such a name, untouched for an
// hour (younger, another instance may be about to rename one). The caller
// leaves out a name whose file is missing: its temporary may then hold the
// only copy of the inputs.
void removeStaleTemporaries(FileSystem& system, const QString& folder, const QStringList& names);

} // namespace settings_file
