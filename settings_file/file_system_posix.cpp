// The settings file's calls on a POSIX system, each one call (or, for the
// attributes, one job) that returns errno.
#include "settings_file/file_system.h"

#include "settings_file/file_attributes_posix.h"
#include "settings_file/system_reason_posix.h"

#include <QFile>

#include <cerrno>
#include <climits>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__linux__)
#include <linux/fs.h>
#include <sys/ioctl.h>
#endif

namespace settings_file {

namespace {

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

Error lastError()
{
    return errno;
}

int descriptorOf(Handle file)
{
    return static_cast<int>(file);
}

void fill(const struct stat& from, Status& status)
{
    status.kind = S_ISREG(from.st_mode) ? Status::Kind::Regular
        : S_ISDIR(from.st_mode)         ? Status::Kind::Folder
        : S_ISLNK(from.st_mode)         ? Status::Kind::Link
                                        : Status::Kind::Other;
    status.size = from.st_size;
    status.links = static_cast<qint64>(from.st_nlink);
    status.device = from.st_dev;
    status.file = from.st_ino;
    status.owner = from.st_uid;
    status.group = from.st_gid;
    status.mode = from.st_mode & 07777;
    status.modified = from.st_mtime;
}

// Never follows a last link, never waits on a FIFO, never takes a terminal.
constexpr int kOpenFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

class PosixFileSystem final : public FileSystem {
public:
    Error status(const QString& path, Status& status) override
    {
        struct stat found;
        if (::lstat(encoded(path).constData(), &found) != 0)
            return lastError();
        fill(found, status);
        return 0;
    }

    Error statusOf(Handle file, Status& status) override
    {
        struct stat found;
        if (::fstat(descriptorOf(file), &found) != 0)
            return lastError();
        fill(found, status);
        return 0;
    }

    Error readLink(const QString& path, QString& target) override
    {
        QByteArray bytes(PATH_MAX, '\0');
        const ssize_t length = ::readlink(encoded(path).constData(), bytes.data(), static_cast<size_t>(bytes.size()));
        if (length < 0)
            return lastError();
        if (length >= bytes.size())
            return ENAMETOOLONG;
        bytes.truncate(length);
        target = QFile::decodeName(bytes);
        return 0;
    }

    Error mayWrite(const QString& path) override
    {
        return ::faccessat(AT_FDCWD, encoded(path).constData(), W_OK, AT_EACCESS) == 0 ? 0 : lastError();
    }

    Error folderLetsGo(const QString& folder, bool& letsGo) override
    {
        letsGo = true;
#if defined(__linux__)
        const int descriptor = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (descriptor < 0)
            return lastError();
        int flags = 0;
        const int asked = ::ioctl(descriptor, FS_IOC_GETFLAGS, &flags);
        const Error error = asked == 0 ? 0 : lastError();
        ::close(descriptor);
        // A file system with no such flags lets every name go.
        if (error == ENOTTY || error == ENOTSUP || error == EOPNOTSUPP || error == EINVAL || error == ENOSYS)
            return 0;
        if (error != 0)
            return error;
        letsGo = (flags & (FS_APPEND_FL | FS_IMMUTABLE_FL)) == 0;
#else
        (void)folder;
#endif
        return 0;
    }

    std::uint32_t currentUser() override
    {
        return ::geteuid();
    }
    qint64 now() override
    {
        return std::time(nullptr);
    }

    Error workingFolder(QString& path) override
    {
        for (QByteArray bytes(PATH_MAX, '\0');; bytes.resize(bytes.size() * 2)) {
            if (::getcwd(bytes.data(), static_cast<size_t>(bytes.size())) != nullptr) {
                path = QFile::decodeName(bytes.constData());
                return 0;
            }
            // ERANGE: a longer name than the buffer holds.
            if (errno != ERANGE)
                return lastError();
        }
    }

    Error open(const QString& path, OpenMode mode, Handle& file) override
    {
        const int flags = mode == OpenMode::Read ? O_RDONLY
            : mode == OpenMode::ReadWrite        ? O_RDWR
                                                 : O_RDWR | O_CREAT | O_EXCL;
        // 0666: the file creation mask and a default ACL of the folder make it
        // what any new file is there.
        const int descriptor = ::open(encoded(path).constData(), flags | kOpenFlags, 0666);
        if (descriptor < 0)
            return lastError();
        file = descriptor;
        return 0;
    }

    Error read(Handle file, qint64 offset, char* buffer, qint64 size, qint64& got) override
    {
        // The descriptor is the save's alone: moving its position is harmless.
        if (::lseek(descriptorOf(file), offset, SEEK_SET) < 0)
            return lastError();
        const ssize_t count = ::read(descriptorOf(file), buffer, static_cast<size_t>(size));
        if (count < 0)
            return lastError();
        got = count;
        return 0;
    }

    Error dataAfter(Handle file, qint64 from, qint64& data, qint64& hole) override
    {
        const int descriptor = descriptorOf(file);
        const off_t found = ::lseek(descriptor, from, SEEK_DATA);
        if (found < 0) {
            // ENXIO: no data from there to the end.
            if (errno == ENXIO) {
                struct stat status;
                if (::fstat(descriptor, &status) != 0)
                    return lastError();
                data = hole = status.st_size;
                return 0;
            }
            // A file system that does not say where its holes are.
            if (errno != EINVAL && errno != ENOTSUP && errno != EOPNOTSUPP)
                return lastError();
            struct stat status;
            if (::fstat(descriptor, &status) != 0)
                return lastError();
            data = from;
            hole = status.st_size;
            return 0;
        }
        const off_t end = ::lseek(descriptor, found, SEEK_HOLE);
        if (end < 0)
            return lastError();
        data = found;
        hole = end;
        return 0;
    }

    Error write(Handle file, qint64 offset, const char* data, qint64 size, qint64& written) override
    {
        // A size limit is EFBIG, SIGXFSZ being ignored (see catchTerminationSignals).
        const ssize_t count = ::pwrite(descriptorOf(file), data, static_cast<size_t>(size), offset);
        if (count < 0)
            return lastError();
        written = count;
        return 0;
    }

    Error flush(Handle file) override
    {
        return ::fsync(descriptorOf(file)) == 0 ? 0 : lastError();
    }

    Error shorten(Handle file, qint64 size) override
    {
        return ::ftruncate(descriptorOf(file), size) == 0 ? 0 : lastError();
    }

    Error tryLock(Handle file) override
    {
        // Held by the open file itself (not the process), so that two saves in
        // one process take turns too, and let go when it is closed. Both
        // kinds: a program that takes the one does not see the other. A file
        // system may offer one kind and not the other: what it offers is
        // taken.
        struct flock whole = {};
        whole.l_type = F_WRLCK;
        whole.l_whence = SEEK_SET;
        Error record = 0;
        if (::fcntl(descriptorOf(file), F_OFD_SETLK, &whole) != 0) {
            record = errno == EACCES ? EAGAIN : lastError(); // either says another holds a lock
            if (!offersNoLocks(record))
                return record;
        }
        if (::flock(descriptorOf(file), LOCK_EX | LOCK_NB) == 0)
            return 0;
        const Error exclusive = lastError();
        return offersNoLocks(exclusive) ? record : exclusive;
    }

    Error pause(int milliseconds) override
    {
        const struct timespec wait = {milliseconds / 1000, long(milliseconds % 1000) * 1000000L};
        return ::nanosleep(&wait, nullptr) == 0 ? 0 : lastError();
    }

    Error close(Handle file) override
    {
        return ::close(descriptorOf(file)) == 0 ? 0 : lastError();
    }

    Error takeAttributes(const QString& original, Handle copy) override
    {
        return settings_file::takeAttributes(encoded(original), descriptorOf(copy));
    }

    Error setPermissions(Handle copy, std::uint32_t mode, std::int64_t owner, std::int64_t group) override
    {
        if (owner >= 0 && ::fchown(descriptorOf(copy), static_cast<uid_t>(owner), static_cast<gid_t>(group)) != 0)
            return lastError();
        return ::fchmod(descriptorOf(copy), mode) == 0 ? 0 : lastError();
    }

    Error replace(const QString& from, const QString& to, bool /*keepingAttributes*/) override
    {
        return ::rename(encoded(from).constData(), encoded(to).constData()) == 0 ? 0 : lastError();
    }

    Error flushFolder(const QString& folder, const QString& /*placed*/) override
    {
        const int descriptor = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (descriptor < 0)
            return lastError();
        Error error = ::fsync(descriptor) == 0 ? 0 : lastError();
        // Some file systems flush no folder: their names are on disk already.
        if (error == EINVAL || error == ENOTSUP || error == EOPNOTSUPP)
            error = 0;
        ::close(descriptor);
        return error;
    }

    Error remove(const QString& path) override
    {
        return ::unlink(encoded(path).constData()) == 0 ? 0 : lastError();
    }

    Error list(const QString& folder, const std::function<void(const QString&)>& found) override
    {
        DIR* entries = ::opendir(encoded(folder).constData());
        if (!entries)
            return lastError();
        errno = 0;
        while (const dirent* entry = ::readdir(entries)) {
            const QByteArray name(entry->d_name);
            if (name != "." && name != "..")
                found(QFile::decodeName(name));
            errno = 0;
        }
        const Error error = lastError();
        ::closedir(entries);
        return error;
    }

    ErrorKind kindOf(Error error) override
    {
        switch (error) {
        case 0:
            return ErrorKind::None;
        case ENOENT:
            return ErrorKind::Missing;
        case EEXIST:
            return ErrorKind::Exists;
        // EXDEV: the name is on another file system than the new file, a
        // single-file mount over it, say.
        case EACCES:
        case EPERM:
        case ENOTSUP:
        case ENAMETOOLONG:
        case EXDEV:
            return ErrorKind::Refused;
        // A lock held elsewhere (flock's EWOULDBLOCK is EAGAIN), or a mount
        // point that rename will not replace.
        case EAGAIN:
        case EBUSY:
            return ErrorKind::Busy;
        case ENOSPC:
        case EDQUOT:
            return ErrorKind::NoSpace;
        case EINTR:
            return ErrorKind::Interrupted;
        default:
            return error == EOPNOTSUPP ? ErrorKind::Refused : ErrorKind::Other;
        }
    }
    bool keepsNoPermissions(Error error) override
    {
        return error == ENOSYS;
    }
    // fcntl(2): ENOLCK, a remote locking protocol failed (NFS without its lock
    // manager); EOPNOTSUPP or ENOSYS, a file system without the operation
    // (some user-space and network file systems).
    bool offersNoLocks(Error error) override
    {
        return error == ENOLCK || error == EOPNOTSUPP || error == ENOTSUP || error == ENOSYS;
    }
    Error diskFull() override
    {
        return ENOSPC;
    }
    Error tooLarge() override
    {
        return EFBIG;
    }
    Error linkLoop() override
    {
        return ELOOP;
    }
    Error accessDenied() override
    {
        return EACCES;
    }
    QString reason(Error error) override
    {
        return systemReason(static_cast<int>(error));
    }
};

} // namespace

FileSystem& platformFileSystem()
{
    static PosixFileSystem system;
    return system;
}

} // namespace settings_file
