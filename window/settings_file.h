// The settings file on disk: its lines in, its lines out, never half written.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace settings_file {

// Every line of the file, split at CR LF, lone CR and lone LF; a final break
// adds no empty line. Nothing when the file cannot be opened or read.
std::optional<QStringList> readLines(const QString& path);

// Writes the lines, each followed by CR LF, into a new file beside `path`,
// flushed to disk, then renamed over `path`; a failure at any step leaves the
// previous file as it was and throws std::runtime_error naming the file.
void writeLines(const QString& path, const QStringList& lines);

// A text as one line of the file: a line break in it becomes a blank.
QString asOneLine(QString text);

} // namespace settings_file
