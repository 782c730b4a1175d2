// The settings file of one window: what was under its name at start, which
// decides what a save keeps.
#pragma once

#include "settings_file/settings_file.h"
#include "settings_file/start_folder.h"
#include "settings_file/stored_inputs.h"

#include <QString>

#include <utility>

namespace settings_file {

class Store {
public:
    // `path`, a bare name, is in the working folder at start; a save puts it
    // where whereNow (start_folder.h) says.
    explicit Store(QString path)
        : path_(std::move(path))
        , startFolder_(startFolder(platformFileSystem()))
    {
    }

    // Reads the file once, at start: the values the window starts from.
    // Whatever is found and not restored in full is somebody's data: the
    // save keeps a copy of it before writing ours.
    Restore readAtStart();

    // Writes the values as the file's lines; see settings_file::save. Throws
    // SaveFailure when the file does not hold them.
    void save(const Values& values);

    // The file's path as given.
    const QString& path() const { return path_; }

private:
    QString path_;
    QString startFolder_;
    Found found_;
};

} // namespace settings_file
