#include "settings_file/start_folder.h"

#include "settings_file/careful_calls.h"

namespace settings_file {

namespace {

bool sameFile(const Status& one, const Status& other)
{
    return one.device == other.device && one.file == other.file;
}

} // namespace

QString startFolder(FileSystem& system)
{
    QString path;
    return again(system, [&] { return system.workingFolder(path); }) == 0 ? path : QString();
}

QString whereNow(FileSystem& system, const QString& start, const QString& path)
{
    // A bare name, which on every system counts from the working folder.
    const bool bare = !path.contains(u'/') && !path.contains(u'\\') && !path.contains(u':');
    if (start.isEmpty() || !bare)
        return path;
    const QString inStart = start + u'/' + path;
    Status working;
    if (again(system, [&] { return system.status(QStringLiteral("."), working); }) != 0)
        return inStart;
    // "/." leads through a link under that name to the folder it names.
    Status underName;
    const Error error = again(system, [&] { return system.status(start + QStringLiteral("/."), underName); });
    if (error == 0 && underName.kind == Status::Kind::Folder)
        return sameFile(underName, working) ? path : inStart;
    // Moved: the working folder still has a name somewhere. Deleted: it has
    // none, and nothing can be made in it.
    return working.links > 0 ? path : inStart;
}

} // namespace settings_file
