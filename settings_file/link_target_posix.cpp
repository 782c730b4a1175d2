#include "settings_file/link_target_posix.h"

#include <cerrno>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace settings_file {

namespace {

// As many links as the kernel follows for one name.
constexpr int kMaxLinks = 40;

// The kernel's rule for links in shared folders (protected_symlinks), taken
// here for group-writable folders too.
bool mayFollow(const QByteArray& link, const struct stat& linkStatus)
{
    struct stat folder;
    if (::stat(folderOf(link).constData(), &folder) != 0)
        return false;
    const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    return !shared || linkStatus.st_uid == ::geteuid() || linkStatus.st_uid == folder.st_uid;
}

} // namespace

QByteArray folderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return ".";
    return slash == 0 ? QByteArray("/") : path.left(slash);
}

QByteArray nameOf(const QByteArray& path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

LinkTarget finalTarget(const QByteArray& path)
{
    QByteArray current = path;
    for (int links = 0; links <= kMaxLinks; ++links) {
        struct stat status;
        // Missing, or not a link: the name ends here.
        if (::lstat(current.constData(), &status) != 0 || !S_ISLNK(status.st_mode))
            return {current, 0};
        if (links == kMaxLinks)
            break;
        if (!mayFollow(current, status))
            return {{}, EACCES};
        QByteArray target(PATH_MAX, '\0');
        const ssize_t length = ::readlink(current.constData(), target.data(), static_cast<size_t>(target.size()));
        if (length <= 0 || length >= target.size())
            return {{}, length < 0 ? errno : ENAMETOOLONG};
        target.truncate(length);
        current = target.startsWith('/') ? target : folderOf(current) + '/' + target;
    }
    return {{}, ELOOP};
}

} // namespace settings_file
