// What the two platforms' settings file code shares: the words of a failure,
// and the names of the program's temporaries and of the backup. Used by
// settings_file_posix.cpp and settings_file_windows.cpp only.
#pragma once

#include <QString>

namespace settings_file::shared {

// Throws std::runtime_error: "Impossible d'enregistrer « path » (step) : reason",
// the path in the platform's own separators.
[[noreturn]] void fail(const QString& path, const char* step, const QString& reason);

// The reason given for a folder, a FIFO or a device under the file's name.
[[noreturn]] void failNotRegular(const QString& path, const char* step);

// A temporary of the program is named prefix + the target's name + "." + this
// many letters or digits: a name no user gives a file, hidden, saying whose it
// is and what it becomes.
inline constexpr char kTemporaryPrefix[] = ".profchamp-";
inline constexpr int kTemporarySuffixLength = 6;

// Older than this, nobody is writing a temporary any more: a writer that was
// killed left it. Younger, another instance may be about to rename it.
inline constexpr int kStaleTemporarySeconds = 3600;

// The copy of a file found at start that was not restored in full.
inline constexpr char kBackupSuffix[] = ".bak";

} // namespace settings_file::shared
