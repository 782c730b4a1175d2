// The settings file on a POSIX system.
#include "settings_file/settings_file.h"
#include "settings_file/shared.h"

#include "settings_file/file_attributes_posix.h"
#include "settings_file/link_target_posix.h"
#include "settings_file/system_reason_posix.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace settings_file {

namespace {

using shared::fail;
using shared::failNotRegular;

[[noreturn]] void fail(const QString& path, const char* step, int error)
{
    fail(path, step, systemReason(error));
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

// Writes `size` bytes at offset `done` onwards, counting in `done` how far the
// file was changed. write() may take fewer bytes than asked; a short count is
// not an error by itself, but one that makes no progress (disk full) is. A
// size limit is EFBIG, SIGXFSZ being ignored (see catchTerminationSignals).
bool writeAll(int descriptor, const char* data, qsizetype size, qsizetype& done)
{
    const qsizetype end = done + size;
    while (done < end) {
        const ssize_t written = ::pwrite(descriptor, data, static_cast<size_t>(end - done), done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = ENOSPC;
            return false;
        }
        data += written;
        done += written;
    }
    return true;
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

// The program's temporaries, with mkstemp's six letters or digits.
const QByteArray kTemporaryPrefix = shared::kTemporaryPrefix;
static_assert(shared::kTemporarySuffixLength == 6, "mkstemp fills six characters");

bool isTemporaryOf(const QByteArray& candidate, const QByteArray& name)
{
    const QByteArray start = kTemporaryPrefix + name + '.';
    if (candidate.size() != start.size() + shared::kTemporarySuffixLength || !candidate.startsWith(start))
        return false;
    for (qsizetype i = start.size(); i < candidate.size(); ++i) {
        const char c = candidate[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

// Only regular files of this user, with exactly such a name, untouched for a
// while, are taken for what an interrupted writer left.
void removeStaleTemporaries(const QByteArray& target)
{
    const QByteArray folder = folderOf(target);
    const QByteArray name = nameOf(target);
    DIR* entries = ::opendir(folder.constData());
    if (!entries)
        return;
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(entries)) {
        const QByteArray candidate(entry->d_name);
        if (!isTemporaryOf(candidate, name))
            continue;
        const QByteArray full = folder + '/' + candidate;
        struct stat status;
        if (::lstat(full.constData(), &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid()
            && now - status.st_mtime > shared::kStaleTemporarySeconds)
            ::unlink(full.constData());
    }
    ::closedir(entries);
}

// Gives a new file what it must have beyond its bytes; false if it cannot.
using Dress = std::function<bool(int descriptor)>;
// Writes the new file's bytes; false, errno set, if that fails.
using Fill = std::function<bool(int descriptor)>;

// Makes `target` hold what `fill` writes, whole or not at all: a new file
// beside it, dressed, filled, flushed to disk, then renamed over it. Any
// failure removes the new file, leaves the target as it was and throws, naming
// `path`; except that when the folder refuses a new file or the rename, or
// `dress` fails, the refusal's error number is returned instead. 0: done.
int replaceWhole(const QString& path, const char* step, const QByteArray& target, const Dress& dress, const Fill& fill)
{
    removeStaleTemporaries(target);
    QByteArray temporary = folderOf(target) + '/' + kTemporaryPrefix + nameOf(target) + ".XXXXXX";
    Descriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!file.valid()) {
        if (errno == EACCES || errno == EPERM)
            return errno;
        fail(path, step, errno);
    }
    const auto drop = [&] {
        const int error = errno;
        ::unlink(temporary.constData());
        return error;
    };
    if (!dress(file.get())) {
        const int error = drop();
        return error != 0 ? error : EPERM;
    }
    if (!fill(file.get()))
        fail(path, step, drop());
    if (::fsync(file.get()) != 0)
        fail(path, "écriture sur le disque", drop());
    if (!file.close())
        fail(path, "fermeture", drop());
    if (::rename(temporary.constData(), target.constData()) != 0) {
        const int error = drop();
        if (error == EACCES || error == EPERM)
            return error;
        fail(path, "remplacement", error);
    }
    return 0;
}

Fill filledWith(const QByteArray& content)
{
    return [&content](int descriptor) {
        qsizetype done = 0;
        return writeAll(descriptor, content.constData(), content.size(), done);
    };
}

// A new settings file gets the permissions any new file gets here.
bool dressAsNew(int descriptor)
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return ::fchmod(descriptor, 0666 & ~mask) == 0;
}

// Where no new file may take the old one's place (a folder that takes none, a
// file with other names or with attributes that a new file cannot get), the
// file itself takes the new content. It is never cut first: the new bytes go
// over the old ones, then the file is cut to their length. If that fails, the
// old bytes go back.
void rewriteInPlace(const QString& path, const QByteArray& target, const QByteArray& content)
{
    Descriptor file(::open(target.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!file.valid())
        fail(path, "écriture", errno);
    struct stat status;
    if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode))
        failNotRegular(path, "écriture");
    const std::optional<QByteArray> old = readAll(file.get(), std::numeric_limits<qsizetype>::max());
    if (!old)
        fail(path, "lecture", errno);

    qsizetype changed = 0;
    if (writeAll(file.get(), content.constData(), content.size(), changed)
        && ::ftruncate(file.get(), content.size()) == 0 && ::fsync(file.get()) == 0)
        return;
    const int error = errno;
    // Past the old length, the cut takes away whatever the new bytes added.
    qsizetype restored = 0;
    writeAll(file.get(), old->constData(), std::min(changed, old->size()), restored);
    ::ftruncate(file.get(), old->size());
    ::fsync(file.get());
    fail(path, "écriture", error);
}

} // namespace

std::optional<QByteArray> readBytes(const QString& path)
{
    const LinkTarget target = finalTarget(QFile::encodeName(path));
    if (target.error != 0)
        return std::nullopt;
    const QByteArray& name = target.path;
    // Looked at before opening: opening a device may already do something.
    struct stat status;
    if (::stat(name.constData(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > kMaxBytes)
        return std::nullopt;
    Descriptor file(::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    // It may have been replaced since.
    if (!file.valid() || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return readAll(file.get(), kMaxBytes);
}

void writeBytes(const QString& path, const QByteArray& content)
{
    const LinkTarget link = finalTarget(QFile::encodeName(path));
    // A link that may not be followed is left as it is, like a FIFO.
    if (link.error != 0)
        fail(path, "remplacement", link.error);
    const QByteArray& target = link.path;
    struct stat status;
    const bool exists = ::lstat(target.constData(), &status) == 0;
    if (exists && !S_ISREG(status.st_mode))
        failNotRegular(path, "remplacement");
    // Replacing a file the user may not write would be writing it after all.
    if (exists && ::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0)
        fail(path, "écriture", errno);

    // A new file would leave the other names of the file with the old content.
    if (exists && status.st_nlink > 1) {
        rewriteInPlace(path, target, content);
        return;
    }
    const Dress dress =
        exists ? Dress([&target](int descriptor) { return takeAttributes(target, descriptor); }) : Dress(dressAsNew);
    // An interrupted backup leaves its temporary beside the name.
    removeStaleTemporaries(QFile::encodeName(path) + shared::kBackupSuffix);
    const int refusal = replaceWhole(path, "écriture", target, dress, filledWith(content));
    if (refusal == 0)
        return;
    if (!exists)
        fail(path, "création", refusal);
    rewriteInPlace(path, target, content);
}

namespace {

// The backup is no wider open than the file it keeps; root, working in
// somebody else's folder, leaves it to the file's owner.
Dress dressAsBackupOf(const QByteArray& original, const QByteArray& backup)
{
    return [original, backup](int descriptor) {
        struct stat status;
        if (::stat(original.constData(), &status) != 0)
            return ::fchmod(descriptor, 0600) == 0;
        struct stat folder;
        if (::geteuid() == 0 && ::stat(folderOf(backup).constData(), &folder) == 0 && folder.st_uid != 0
            && ::fchown(descriptor, status.st_uid, status.st_gid) != 0)
            return false;
        return ::fchmod(descriptor, status.st_mode & 0777) == 0;
    };
}

void keepAsBackup(const QString& path, const Fill& fill)
{
    const char* step = "copie de sauvegarde";
    const LinkTarget original = finalTarget(QFile::encodeName(path));
    // Nothing is kept through a link that may not be followed, and nothing
    // written: writeBytes refuses it and says why.
    if (original.error != 0)
        return;
    const QByteArray backup = QFile::encodeName(path) + shared::kBackupSuffix;
    const int refusal = replaceWhole(path, step, backup, dressAsBackupOf(original.path, backup), fill);
    if (refusal != 0)
        fail(path, step, refusal);
}

} // namespace

void keepBackup(const QString& path, const QByteArray& original)
{
    keepAsBackup(path, filledWith(original));
}

void copyBackup(const QString& path)
{
    const char* step = "copie de sauvegarde";
    const LinkTarget target = finalTarget(QFile::encodeName(path));
    if (target.error != 0)
        return; // as in keepAsBackup
    Descriptor original(::open(target.path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!original.valid())
        fail(path, step, errno);
    struct stat status;
    if (::fstat(original.get(), &status) != 0 || !S_ISREG(status.st_mode))
        failNotRegular(path, step);
    // Another instance has replaced it with its settings since, and kept it.
    if (status.st_size <= kMaxBytes)
        return;
    keepAsBackup(path, [&original](int copy) {
        char buffer[65536];
        qsizetype done = 0;
        for (;;) {
            const ssize_t got = ::read(original.get(), buffer, sizeof buffer);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return got == 0;
            if (!writeAll(copy, buffer, got, done))
                return false;
        }
    });
}

} // namespace settings_file
