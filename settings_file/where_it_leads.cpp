#include "settings_file/where_it_leads.h"

#include "settings_file/careful_calls.h"

namespace settings_file {

namespace {

// As many links as the kernel follows for one name.
constexpr int kMaxLinks = 40;
constexpr std::uint32_t kGroupOrOthersWrite = 0020 | 0002;
constexpr std::uint32_t kRoot = 0;

// By the rules of the system the name is on: "c:fg.txt" is a drive's on
// Windows, a name in the link's own folder on POSIX.
bool isAbsolute(const QString& path)
{
#if defined(_WIN32)
    return path.startsWith(u'/') || (path.size() > 2 && path[1] == u':');
#else
    return path.startsWith(u'/');
#endif
}

// In a folder that anybody but its owner may write, a link is followed only
// when it belongs to this user or to the folder's owner (the kernel's rule
// for sticky folders, taken for every shared one): anybody else's there may
// name any file of the user's. Root, who may write anything, follows only
// root's own links.
Error mayFollow(FileSystem& system, const QString& link, const Status& linkStatus)
{
    const std::uint32_t user = system.currentUser();
    if (user == kRoot)
        return linkStatus.owner == kRoot ? 0 : system.accessDenied();
    Status folder;
    if (const Error error = again(system, [&] { return system.status(folderOf(link) + QStringLiteral("/."), folder); }))
        return error;
    const bool shared = (folder.mode & kGroupOrOthersWrite) != 0;
    if (!shared || linkStatus.owner == user || linkStatus.owner == folder.owner)
        return 0;
    return system.accessDenied();
}

} // namespace

QString folderOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return QStringLiteral(".");
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

QString nameOf(const QString& path)
{
    return path.mid(path.lastIndexOf(u'/') + 1);
}

Target follow(FileSystem& system, const QString& path)
{
    QString current = path;
    for (int links = 0;; ++links) {
        Target target{current};
        if (const Error error = again(system, [&] { return system.status(current, target.status); })) {
            if (system.kindOf(error) != ErrorKind::Missing)
                target.error = error;
            return target;
        }
        target.exists = true;
        if (target.status.kind != Status::Kind::Link)
            return target;
        if (links == kMaxLinks)
            return {current, system.linkLoop()};
        if (const Error error = mayFollow(system, current, target.status))
            return {current, error};
        QString next;
        if (const Error error = again(system, [&] { return system.readLink(current, next); }))
            return {current, error};
        current = isAbsolute(next) ? next : folderOf(current) + u'/' + next;
    }
}

} // namespace settings_file
