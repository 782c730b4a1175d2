// The settings file on disk: its lines in, its lines out, never half written
// and never at the cost of a file that is not ours.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace settings_file {

// More than this is not a settings file: reading it would only cost time and
// memory before the window shows.
inline constexpr qsizetype kMaxBytes = qsizetype(1) << 20;

// The lines of a content read with readBytes, split at CR LF, lone CR and
// lone LF; a final break adds no empty line.
QStringList splitLines(const QByteArray& bytes);

// Writes the lines, each followed by CR LF, as the file's new content with
// writeBytes.
void writeLines(const QString& path, const QStringList& lines);

// A text as one line of the file: a line break in it becomes a blank.
QString asOneLine(QString text);

// Whatever `path` names, links followed, is a regular file.
bool isRegularFile(const QString& path);

// What each platform's file system part does (settings_file_posix.cpp,
// settings_file_windows.cpp). Both guarantee what is said below each function;
// where they differ, the difference is said after "POSIX:" or "Windows:".

// The whole content of `path` when it is a regular file, or a link to one that
// writeBytes would follow, of at most kMaxBytes. Nothing for anything else
// (missing, folder, FIFO, device, too large, unreadable, a link not to be
// followed); a FIFO or a device is never waited on.
std::optional<QByteArray> readBytes(const QString& path);

// Makes `content` the file's content, whole or not at all: a new file beside
// the target, flushed to disk, then renamed over it, keeping what the old file
// had beyond its bytes. A file the user may not write is not replaced. Where a
// new file cannot take the old one's place whole (the file has other names,
// what it has cannot all be given to a new file), the file is rewritten in
// place, and put back as it was if that fails. Stale temporaries of the
// program go first (an hour old, exactly the program's names); another
// instance's fresh ones stay. On failure throws std::runtime_error
// "Impossible d'enregistrer « path » (step) : reason", with the system's
// reason; nothing is written when `path` is neither a regular file nor a link
// to one that may be followed.
// POSIX: the new file gets the old one's owner, group, permissions, ACL and
// extended attributes, and the folder refusing new files also leads to the
// rewrite in place, which never cuts the file before the new bytes are in. A
// link is followed and its target replaced, except a link that neither the
// user nor the folder's owner made in a sticky folder others may write, or a
// loop.
// Windows: ReplaceFileW keeps the old file's ACL, attributes and streams; a
// read-only file counts as one the user may not write.
void writeBytes(const QString& path, const QByteArray& content);

// Keeps `original`, the file's content as read at start, as `path` + ".bak"
// beside it, replacing an older copy. Whatever was written meanwhile, by this
// program or another instance of it, the copy is what this instance found.
// Throws std::runtime_error when it cannot.
// POSIX: with no wider permissions than the file's, and nothing through a
// link that writeBytes would not follow.
// Windows: the copy takes no permissions from the file; it has the folder's.
void keepBackup(const QString& path, const QByteArray& original);

// For a file too large to hold in memory (or that could not be read at start):
// keeps it as it is now, as keepBackup does; nothing when it has meanwhile
// been replaced by a settings file, which another instance kept first.
void copyBackup(const QString& path);

} // namespace settings_file
