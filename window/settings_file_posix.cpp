// The settings file on a POSIX system.
#ifndef _WIN32

#include "window/settings_file.h"

#include <QFile>

#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace settings_file {

namespace {

[[noreturn]] void fail(const QString& path, const char* step, const QString& reason)
{
    throw std::runtime_error(QStringLiteral("Impossible d'enregistrer « %1 » (%2) : %3")
                                 .arg(path, QString::fromUtf8(step), reason)
                                 .toStdString());
}

[[noreturn]] void fail(const QString& path, const char* step, int error)
{
    fail(path, step, QString::fromLocal8Bit(std::strerror(error)));
}

// Closes its descriptor however the scope is left.
class Descriptor {
public:
    explicit Descriptor(int descriptor)
        : descriptor_(descriptor)
    {
    }
    ~Descriptor()
    {
        if (descriptor_ >= 0)
            ::close(descriptor_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return descriptor_; }
    bool valid() const { return descriptor_ >= 0; }
    // Closes now, so that a failure of close itself can be reported.
    bool close()
    {
        const int descriptor = descriptor_;
        descriptor_ = -1;
        return ::close(descriptor) == 0;
    }

private:
    int descriptor_;
};

// write() may take fewer bytes than asked; a short count is not an error by
// itself, but one that makes no progress (disk full, size limit) is.
bool writeAll(int descriptor, const char* data, qsizetype left)
{
    while (left > 0) {
        const ssize_t written = ::write(descriptor, data, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = ENOSPC;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

bool writeAll(int descriptor, const QByteArray& bytes)
{
    return writeAll(descriptor, bytes.constData(), bytes.size());
}

// Everything left to read, or nothing when reading fails or goes past `limit`.
std::optional<QByteArray> readAll(int descriptor, qsizetype limit)
{
    QByteArray bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(descriptor, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            return bytes;
        if (bytes.size() + got > limit)
            return std::nullopt;
        bytes.append(buffer, got);
    }
}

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

// The file that `path` finally names: a link is followed to its target (a
// relative target counts from the link's folder), through chains of links.
QByteArray finalTarget(QByteArray path)
{
    for (int depth = 0; depth < 40; ++depth) {
        struct stat status;
        if (::lstat(path.constData(), &status) != 0 || !S_ISLNK(status.st_mode))
            return path;
        QByteArray target(PATH_MAX, '\0');
        const ssize_t length = ::readlink(path.constData(), target.data(), static_cast<size_t>(target.size()));
        if (length <= 0 || length >= target.size())
            return path;
        target.truncate(length);
        path = target.startsWith('/') ? target : folderOf(path) + '/' + target;
    }
    return path;
}

// mkstemp's six letters after the name and a dot.
bool isTemporaryOf(const QByteArray& candidate, const QByteArray& name)
{
    if (candidate.size() != name.size() + 7 || !candidate.startsWith(name + '.'))
        return false;
    for (qsizetype i = name.size() + 1; i < candidate.size(); ++i) {
        const char c = candidate[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

// A writer killed before its rename leaves its temporary behind: only regular
// files of this user, with exactly that name, are taken for such.
void removeStaleTemporaries(const QByteArray& target)
{
    const QByteArray folder = folderOf(target);
    const QByteArray name = nameOf(target);
    DIR* entries = ::opendir(folder.constData());
    if (!entries)
        return;
    while (const dirent* entry = ::readdir(entries)) {
        const QByteArray candidate(entry->d_name);
        if (!isTemporaryOf(candidate, name))
            continue;
        const QByteArray full = folder + '/' + candidate;
        struct stat status;
        if (::lstat(full.constData(), &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid())
            ::unlink(full.constData());
    }
    ::closedir(entries);
}

// Why a new file could not take the target's place.
enum class Refusal { None, Folder };

// The usual way: a new file beside the target, renamed over it once complete.
// Returns Refusal::Folder, having changed nothing, when the folder refuses to
// hold a new file or to let it replace the target.
Refusal replaceByNewFile(const QString& path, const QByteArray& target, const QByteArray& content)
{
    QByteArray temporary = target + ".XXXXXX";
    Descriptor file(::mkstemp(temporary.data()));
    if (!file.valid()) {
        if (errno == EACCES || errno == EPERM)
            return Refusal::Folder;
        fail(path, "création", errno);
    }

    // The new file gets the old one's permissions and owners, or those of a
    // new file.
    struct stat old;
    if (::stat(target.constData(), &old) == 0) {
        ::fchmod(file.get(), old.st_mode & 07777);
        if (::fchown(file.get(), old.st_uid, old.st_gid) != 0) {
            // Only the owner's own files are written here, or root's.
        }
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(file.get(), 0666 & ~mask);
    }

    // Any failure: the new file goes, the old one stays, the error is reported.
    auto abandon = [&](const char* step, int error) {
        ::unlink(temporary.constData());
        fail(path, step, error);
    };
    if (!writeAll(file.get(), content))
        abandon("écriture", errno);
    if (::fsync(file.get()) != 0)
        abandon("écriture sur le disque", errno);
    if (!file.close())
        abandon("fermeture", errno);
    if (::rename(temporary.constData(), target.constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        if (error == EACCES || error == EPERM)
            return Refusal::Folder;
        fail(path, "remplacement", error);
    }
    return Refusal::None;
}

// Where no new file may be made (a shared folder, a sticky folder of another
// owner), the file itself takes the new content; if that fails, the old
// content is written back.
void rewriteInPlace(const QString& path, const QByteArray& target, const QByteArray& content)
{
    Descriptor file(::open(target.constData(), O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (!file.valid())
        fail(path, "écriture", errno);
    const std::optional<QByteArray> old = readAll(file.get(), std::numeric_limits<qsizetype>::max());
    if (!old)
        fail(path, "lecture", errno);

    const auto replaceWith = [&file](const QByteArray& bytes) {
        return ::ftruncate(file.get(), 0) == 0 && ::lseek(file.get(), 0, SEEK_SET) == 0 && writeAll(file.get(), bytes)
            && ::fsync(file.get()) == 0;
    };
    if (replaceWith(content))
        return;
    const int error = errno;
    replaceWith(*old);
    fail(path, "écriture", error);
}

} // namespace

std::optional<QByteArray> readBytes(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    // Looked at before opening: opening a device may already do something.
    struct stat status;
    if (::stat(name.constData(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > kMaxBytes)
        return std::nullopt;
    Descriptor file(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    // It may have been replaced since.
    if (!file.valid() || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return readAll(file.get(), kMaxBytes);
}

void writeBytes(const QString& path, const QByteArray& content)
{
    const QByteArray target = finalTarget(QFile::encodeName(path));
    struct stat status;
    const bool exists = ::stat(target.constData(), &status) == 0;
    if (exists && !S_ISREG(status.st_mode))
        fail(path, "remplacement", QStringLiteral("ce n'est pas un fichier ordinaire"));
    // Replacing a file the user may not write would be writing it after all.
    if (exists && ::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0)
        fail(path, "écriture", errno);

    removeStaleTemporaries(target);
    if (replaceByNewFile(path, target, content) == Refusal::None)
        return;
    if (!exists)
        fail(path, "création", EACCES);
    rewriteInPlace(path, target, content);
}

void keepBackup(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    Descriptor original(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!original.valid())
        fail(path, "copie de sauvegarde", errno);
    struct stat status;
    if (::fstat(original.get(), &status) != 0 || !S_ISREG(status.st_mode))
        fail(path, "copie de sauvegarde", QStringLiteral("ce n'est pas un fichier ordinaire"));

    const QByteArray backup = name + ".bak";
    QByteArray temporary = backup + ".XXXXXX";
    Descriptor copy(::mkstemp(temporary.data()));
    if (!copy.valid())
        fail(path, "copie de sauvegarde", errno);
    ::fchmod(copy.get(), status.st_mode & 0777);
    auto abandon = [&](int error) {
        ::unlink(temporary.constData());
        fail(path, "copie de sauvegarde", error);
    };
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(original.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            abandon(errno);
        if (got == 0)
            break;
        if (!writeAll(copy.get(), buffer, got))
            abandon(errno);
    }
    if (::fsync(copy.get()) != 0)
        abandon(errno);
    if (!copy.close())
        abandon(errno);
    if (::rename(temporary.constData(), backup.constData()) != 0)
        abandon(errno);
}

} // namespace settings_file

#endif
