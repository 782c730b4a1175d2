// The folder the program started in, which a relative name counts from: the
// user may since have renamed it, deleted it, or put a copy of it (a restore,
// a sync client) under its name.
#pragma once

#include "settings_file/file_system.h"

namespace settings_file {

// Its absolute name, as the working folder's at start; empty if the system
// could not give it.
QString startFolder(FileSystem& system);

// Where `path`, a bare name, goes now: in the folder now under the start
// folder's name (the start folder itself, or a copy put in its place), else
// in the start folder wherever it has moved (the working folder, which
// follows it). When neither is there, the name in the start folder's name:
// a save there fails, and its sentence names the folder.
QString whereNow(FileSystem& system, const QString& start, const QString& path);

} // namespace settings_file
