// The settings file on disk: its lines in, its lines out, never half written
// and never at the cost of a file that is not ours.
#pragma once

#include "settings_file/file_system.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>
#include <utility>

namespace settings_file {

// More than this is not a settings file: reading it would only cost time and
// memory before the window shows.
inline constexpr qsizetype kMaxBytes = qsizetype(1) << 20;

// The lines of a content, split at CR LF, lone CR and lone LF; a final break
// adds no empty line.
QStringList splitLines(const QByteArray& bytes);

// The lines, each followed by CR LF.
QByteArray contentOf(const QStringList& lines);

// A text as one line of the file: a line break in it becomes a blank.
QString asOneLine(QString text);

// A name as a sentence shows it: the system's own separators, and a byte that
// is no UTF-8 (carried as a lone surrogate, see names_posix.h) as U+FFFD.
QString shownName(const QString& path);

// One file as it was looked at: which file (device and file number), its
// size and its last change.
struct Seen {
    quint64 device = 0;
    quint64 file = 0;
    qint64 size = 0;
    qint64 modified = 0;

    static Seen of(const Status& status) { return {status.device, status.file, status.size, status.modified}; }
    bool operator==(const Seen&) const = default;
};

// What was under the file's name at start, which decides what a save keeps;
// each save brings it up to date. A save that finds the file changed since
// (another program wrote it) keeps what is there as the backup and takes that
// as what was found.
struct Found {
    enum class State {
        Nothing, // no such file: nothing to keep
        Read,    // a regular file, read in full: `bytes`
        Unread,  // something that could not be read in full (an error, too
                 // large, not a regular file, a link not to be followed)
    };
    State state = State::Nothing;
    QByteArray bytes{};
    // The window restored every line of it as it was: the file is ours, and
    // is replaced with no copy kept.
    bool restored = false;
    // A save kept it as the backup already: no later save takes another,
    // which would hold the program's own lines instead.
    bool kept = false;
    // The file read (a file not read: as it was looked at, if it could be),
    // or the one the last save put in place.
    std::optional<Seen> seen{};
    // The backup this process kept, which no later save replaces.
    std::optional<Seen> backup{};

    // What a new file in place leaves: our own file, holding `bytes`.
    static Found ours(QByteArray bytes = {}, std::optional<Seen> seen = {}, std::optional<Seen> backup = {})
    {
        return {State::Read, std::move(bytes), true, false, seen, backup};
    }
};

// Reads the file at start: a regular file, or a link to one that save would
// follow, of at most kMaxBytes, through one open; a FIFO or a device is never
// opened. Only "no such file" is Nothing. NUL bytes at the end are not part
// of it: the program never writes one, and a crash while the file grows in
// place may leave them after the old lines.
Found read(const QString& path, FileSystem& system = platformFileSystem());

// The end of a save: nothing when the file holds the new content, on disk;
// else the sentence that says why not, "Impossible d'enregistrer « path »
// (step) : reason", the reason being the system's own.
using Failure = std::optional<QString>;

// Makes `content` the file's content, whole or not at all, after keeping as
// `path` + ".bak" whatever was found at start and not restored. `found`
// becomes what the next save must know: kept, or ours once the new content
// has taken the file's place (even if the save then fails). See save.cpp
// for the order of things and docs/settings-file.md for what it promises.
Failure save(const QString& path, const QByteArray& content, Found& found, FileSystem& system = platformFileSystem());

// A failed save on its way to whoever tells the user: the window, a tool.
// what() is the sentence, in UTF-8.
class SaveFailure : public std::runtime_error {
public:
    explicit SaveFailure(const QString& sentence)
        : std::runtime_error(sentence.toStdString())
    {
    }
};

// save with the lines, each followed by CR LF, and no file found at start to
// keep (whatever is there when it starts is the caller's to replace); throws
// SaveFailure when it fails. For tools and tests that write the file as the
// window does.
void writeLines(const QString& path, const QStringList& lines);
void writeBytes(const QString& path, const QByteArray& content);

} // namespace settings_file
