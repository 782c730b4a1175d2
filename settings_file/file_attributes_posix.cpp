#include "settings_file/file_attributes_posix.h"

#include <QList>

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace settings_file {

namespace {

// The names of a file's extended attributes (an ACL is one of them,
// system.posix_acl_access), as `list` (llistxattr or flistxattr, bound to the
// file) gives them; none where the file system has no such thing.
template <typename Lister> std::optional<QList<QByteArray>> attributeNames(const Lister& list)
{
    const ssize_t size = list(nullptr, 0);
    if (size < 0)
        return errno == ENOTSUP ? std::optional<QList<QByteArray>>(QList<QByteArray>()) : std::nullopt;
    QByteArray names(size, '\0');
    const ssize_t got = list(names.data(), static_cast<size_t>(names.size()));
    if (got < 0)
        return std::nullopt;
    names.truncate(got);
    QList<QByteArray> split = names.split('\0');
    split.removeAll(QByteArray());
    return split;
}

int copyAttribute(const QByteArray& original, int copy, const QByteArray& name)
{
    const ssize_t size = ::lgetxattr(original.constData(), name.constData(), nullptr, 0);
    if (size < 0)
        return errno;
    QByteArray value(size, '\0');
    const ssize_t got = ::lgetxattr(original.constData(), name.constData(), value.data(), static_cast<size_t>(size));
    if (got < 0 || ::fsetxattr(copy, name.constData(), value.constData(), static_cast<size_t>(got), 0) != 0)
        return errno;
    return 0;
}

} // namespace

int takeAttributes(const FolderAndName& originalName, int copy)
{
    if (originalName.error() != 0)
        return originalName.error();
    const QByteArray original = originalName.whole();
    struct stat theirs;
    struct stat ours;
    if (::fstatat(originalName.folder(), originalName.name(), &theirs, AT_SYMLINK_NOFOLLOW) != 0
        || ::fstat(copy, &ours) != 0)
        return errno;
    // Only root may give a file away; a group the user belongs to is fine.
    if ((ours.st_uid != theirs.st_uid || ours.st_gid != theirs.st_gid)
        && ::fchown(copy, theirs.st_uid, theirs.st_gid) != 0)
        return errno;

    const std::optional<QList<QByteArray>> wanted = attributeNames(
        [&original](char* names, size_t size) { return ::llistxattr(original.constData(), names, size); });
    if (!wanted)
        return errno;
    const std::optional<QList<QByteArray>> present =
        attributeNames([copy](char* names, size_t size) { return ::flistxattr(copy, names, size); });
    if (!present)
        return errno;
    // What the folder gave the new file (a default ACL) and the old one lacked.
    for (const QByteArray& name : *present)
        if (!wanted->contains(name) && ::fremovexattr(copy, name.constData()) != 0)
            return errno;
    for (const QByteArray& name : *wanted)
        if (const int error = copyAttribute(original, copy, name))
            return error;
    // Last: a change of owner clears the set-user-ID bits.
    return ::fchmod(copy, theirs.st_mode & 07777) == 0 ? 0 : errno;
}

} // namespace settings_file
