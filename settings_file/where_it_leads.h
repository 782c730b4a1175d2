// Names: their folder, and where a name finally leads through its links,
// following only the links the user can trust.
#pragma once

#include "settings_file/file_system.h"

namespace settings_file {

QString folderOf(const QString& path);
QString nameOf(const QString& path);

// Where a name finally leads.
struct Target {
    QString path;    // the name finally reached, no link
    Error error = 0; // it could not be looked at, or a link not followed
    bool exists = false;
    Status status{};
};

// Follows links from `path`, a relative one counting from its own folder.
// Only "no such file" means there is nothing there.
Target follow(FileSystem& system, const QString& path);

} // namespace settings_file
