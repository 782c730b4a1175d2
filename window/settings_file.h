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

// Every line of the file, split at CR LF, lone CR and lone LF; a final break
// adds no empty line. Nothing when readBytes gives nothing.
std::optional<QStringList> readLines(const QString& path);

// The lines of a content, split as readLines splits them.
QStringList splitLines(const QByteArray& bytes);

// Each line followed by CR LF, as the file holds them.
QByteArray contentOf(const QStringList& lines);

// Writes the lines as the file's new content with writeBytes.
void writeLines(const QString& path, const QStringList& lines);

// A text as one line of the file: a line break in it becomes a blank.
QString asOneLine(QString text);

// Whatever `path` names, links followed, is a regular file.
bool isRegularFile(const QString& path);

// What the platform does (settings_file_posix.cpp, settings_file_windows.cpp).

// The whole content of `path` when it is a regular file, or a link to one, of
// at most kMaxBytes. Nothing for anything else (missing, folder, FIFO, device,
// too large, unreadable); a FIFO or a device is never waited on.
std::optional<QByteArray> readBytes(const QString& path);

// Makes `content` the file's content, whole or not at all: a new file beside
// the target, flushed to disk, then renamed over it. A link is followed and its
// target replaced. A file the user may not write is not replaced; where the
// folder refuses new files, the file is rewritten in place and put back as it
// was if that fails. Temporaries left by an interrupted writer go first. On
// failure throws std::runtime_error naming the file and the system's reason;
// nothing is written when `path` is neither a regular file nor a link to one.
void writeBytes(const QString& path, const QByteArray& content);

// Keeps the file, byte for byte, as `path` + ".bak" beside it, replacing an
// older copy. Throws std::runtime_error when it cannot.
void keepBackup(const QString& path);

} // namespace settings_file
