// The settings file of one window: what was under its name at start, which
// decides what a save keeps, and its lines as last read or written.
#pragma once

#include "settings_file/settings_file.h"
#include "settings_file/stored_inputs.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace settings_file {

class Store {
public:
    // `path` is taken as it is at each read and save: a relative one follows
    // the working directory.
    explicit Store(QString path)
        : path_(std::move(path))
    {
    }

    // Reads the file once, at start: what its lines restore, or nothing when
    // no file could be read (the lines then stay as they were). Whatever is
    // found and not restored in full is somebody's data: the save keeps a
    // copy of it before writing ours.
    std::optional<Restore> readAtStart();

    // Writes the values as the file's lines; see settings_file::save.
    Failure save(const Values& values);

    void clearLines() { lines_.clear(); }

    // The file's path as given.
    const QString& path() const { return path_; }

private:
    QString path_;
    Found found_;
    QStringList lines_;
};

} // namespace settings_file
