// The start-up read and the close-time save, once for every platform, over
// the calls of file_system.h. The save, in order:
//
//   what the target is    link followed (with the kernel's care), then
//                         missing -> a new file; not a regular file, not
//                         writable, or not looked at -> refused, nothing done
//   backup                a file found at start and not restored is kept as
//                         ".bak" first (what was read then, or, unread, what
//                         is there now); no backup, no save
//   how                   a new file beside it, renamed over it (replace
//                         whole); or the file itself (rewrite in place) when
//                         it has other names, its folder lets no name go, or
//                         the new file is refused or cannot be given what the
//                         old one has
//   write, flush          then the rename, then the folder flushed
//   put back              a rewrite in place that fails puts the old bytes
//                         and length back; a replace whole removes its new file
//   report                nothing when saved; else the sentence with the
//                         system's reason
#include "settings_file/settings_file.h"

#include <QDir>

#include <limits>
#include <utility>

namespace settings_file {

namespace {

constexpr char kTemporaryPrefix[] = ".profchamp-";
constexpr int kTemporaryLetters = 6;
// Older than this, nobody is writing a temporary any more: a writer that was
// killed left it. Younger, another instance may be about to rename it.
constexpr qint64 kStaleTemporarySeconds = 3600;
constexpr char kBackupSuffix[] = ".bak";
// As many links as the kernel follows for one name.
constexpr int kMaxLinks = 40;

// Permission bits, where the platform has them.
constexpr std::uint32_t kSticky = 01000;
constexpr std::uint32_t kGroupOrOthersWrite = 0020 | 0002;
constexpr std::uint32_t kPermissions = 0777;
constexpr std::uint32_t kOwnerOnly = 0600;

const char* const kBackupStep = "copie de sauvegarde";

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

bool isAbsolute(const QString& path)
{
    return path.startsWith(u'/') || (path.size() > 2 && path[1] == u':');
}

bool sameFile(const Status& one, const Status& other)
{
    return one.device == other.device && one.file == other.file;
}

// Closes its file however the scope is left.
class OpenFile {
public:
    OpenFile(FileSystem& system, Handle file)
        : system_(system)
        , file_(file)
    {
    }
    ~OpenFile() { close(); }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    Handle get() const { return file_; }
    // Closes now, so that a failure of the close itself can be reported.
    Error close()
    {
        const Handle file = std::exchange(file_, kNoHandle);
        return file == kNoHandle ? 0 : system_.close(file);
    }

private:
    FileSystem& system_;
    Handle file_;
};

// Everything left to read, up to `limit` bytes; more is the system's "too large".
Error readAll(FileSystem& system, Handle file, qint64 limit, QByteArray& bytes)
{
    char buffer[65536];
    for (;;) {
        qint64 got = 0;
        const Error error = system.read(file, buffer, sizeof buffer, got);
        if (error != 0 && system.isInterrupted(error))
            continue;
        if (error != 0)
            return error;
        if (got == 0)
            return 0;
        if (bytes.size() + got > limit)
            return system.tooLarge();
        bytes.append(buffer, got);
    }
}

// A write may take fewer bytes than asked; one that takes none is a full
// disk. `done` counts how far the file was changed.
Error writeAll(FileSystem& system, Handle file, const QByteArray& bytes, qint64& done)
{
    while (done < bytes.size()) {
        qint64 written = 0;
        const Error error = system.write(file, done, bytes.constData() + done, bytes.size() - done, written);
        if (error != 0 && system.isInterrupted(error))
            continue;
        if (error != 0)
            return error;
        if (written <= 0)
            return system.diskFull();
        done += written;
    }
    return 0;
}

// Where a name finally leads.
struct Target {
    QString path;    // the name finally reached, no link
    Error error = 0; // it could not be looked at, or a link not followed
    bool exists = false;
    Status status{};
};

// In a sticky folder that others may write, a link is followed only when it
// belongs to this user or to the folder's owner (the kernel's rule for /tmp,
// taken for group-writable folders too): anybody else's there may name any
// file of the user's.
Error mayFollow(FileSystem& system, const QString& link, const Status& linkStatus)
{
    Status folder;
    if (const Error error = system.status(folderOf(link) + QStringLiteral("/."), folder))
        return error;
    const bool shared = (folder.mode & kSticky) != 0 && (folder.mode & kGroupOrOthersWrite) != 0;
    if (!shared || linkStatus.owner == system.currentUser() || linkStatus.owner == folder.owner)
        return 0;
    return system.accessDenied();
}

// Follows links from `path`, a relative one counting from its own folder.
// Only "no such file" means there is nothing there.
Target follow(FileSystem& system, const QString& path)
{
    QString current = path;
    for (int links = 0;; ++links) {
        Target target{current};
        if (const Error error = system.status(current, target.status)) {
            if (!system.isMissing(error))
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
        if (const Error error = system.readLink(current, next))
            return {current, error};
        current = isAbsolute(next) ? next : folderOf(current) + u'/' + next;
    }
}

// The program's temporaries: the prefix, the name the program writes
// (never a link's target, whose name may be as long as a name can be), a
// point, and random letters or digits.
QString temporaryPrefix(const QString& name)
{
    return QString::fromLatin1(kTemporaryPrefix) + name + u'.';
}

bool isTemporaryOf(const QString& candidate, const QString& name)
{
    const QString start = temporaryPrefix(name);
    if (candidate.size() != start.size() + kTemporaryLetters || !candidate.startsWith(start))
        return false;
    for (qsizetype i = start.size(); i < candidate.size(); ++i) {
        const char16_t c = candidate[i].unicode();
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')))
            return false;
    }
    return true;
}

// A failure that ends the save.
struct Stop {
    QString sentence;
};

// How a new file is given what it must have beyond its bytes.
struct Dress {
    enum class Kind {
        AsNew,   // what any new file gets in that folder
        AsOld,   // what the file it replaces has
        Granted, // these permissions, and this owner unless -1
    };
    Kind kind = Kind::AsNew;
    std::uint32_t mode = 0;
    std::int64_t owner = -1;
    std::int64_t group = -1;
};

class Save {
public:
    Save(FileSystem& system, const QString& path)
        : system_(system)
        , path_(path)
    {
    }

    void run(const QByteArray& content, const Found& found)
    {
        // What the target is.
        const Target target = follow(system_, path_);
        if (target.error != 0)
            stop("remplacement", target.error);
        if (target.exists && target.status.kind != Status::Kind::Regular)
            stopNotRegular("remplacement");
        // Replacing a file the user may not write would be writing it after all.
        if (target.exists)
            if (const Error error = system_.mayWrite(target.path))
                stop("écriture", error);

        keepWhatWasFound(found, target);
        store(target, nameOf(path_), content, target.exists ? Dress{Dress::Kind::AsOld} : Dress{Dress::Kind::AsNew},
            "écriture");
    }

private:
    [[noreturn]] void stop(const char* step, const QString& reason)
    {
        throw Stop{QStringLiteral("Impossible d'enregistrer « %1 » (%2) : %3")
                       .arg(QDir::toNativeSeparators(path_), QString::fromUtf8(step), reason)};
    }
    [[noreturn]] void stop(const char* step, Error error) { stop(step, system_.reason(error)); }
    [[noreturn]] void stopNotRegular(const char* step)
    {
        stop(step, QStringLiteral("ce n'est pas un fichier ordinaire"));
    }

    // A file found at start that the window did not restore as it was is
    // somebody's data: it is kept as the backup before anything is written.
    void keepWhatWasFound(const Found& found, const Target& target)
    {
        if (found.restored || found.state == Found::State::Nothing)
            return;
        QByteArray kept = found.bytes;
        if (found.state == Found::State::Unread) {
            // Not read then: what is there now is what would be lost.
            if (!target.exists)
                return;
            kept = readNow(target.path);
        }
        const Target backup = follow(system_, path_ + QString::fromLatin1(kBackupSuffix));
        if (backup.error != 0)
            stop(kBackupStep, backup.error);
        if (backup.exists) {
            if (backup.status.kind != Status::Kind::Regular)
                stopNotRegular(kBackupStep);
            if (const Error error = system_.mayWrite(backup.path))
                stop(kBackupStep, error);
        }
        // Written through, the copy would be overwritten by the save itself.
        if ((backup.exists && target.exists && sameFile(backup.status, target.status))
            || (!backup.exists && !target.exists && QDir::cleanPath(backup.path) == QDir::cleanPath(target.path)))
            stop(kBackupStep, QStringLiteral("la copie serait le fichier lui-même"));
        store(backup, nameOf(path_) + QString::fromLatin1(kBackupSuffix), kept, backupDress(target), kBackupStep);
    }

    // The backup is no wider open than the file it keeps; root, working in
    // somebody else's folder, leaves it to the file's owner.
    Dress backupDress(const Target& target)
    {
        if (!target.exists)
            return {Dress::Kind::Granted, kOwnerOnly};
        Dress dress{Dress::Kind::Granted, target.status.mode & kPermissions};
        Status folder;
        if (system_.currentUser() == 0 && system_.status(folderOf(path_) + QStringLiteral("/."), folder) == 0
            && folder.owner != 0) {
            dress.owner = target.status.owner;
            dress.group = target.status.group;
        }
        return dress;
    }

    QByteArray readNow(const QString& file)
    {
        Handle opened = kNoHandle;
        if (const Error error = system_.open(file, OpenMode::Read, opened))
            stop(kBackupStep, error);
        OpenFile original(system_, opened);
        Status status;
        if (const Error error = system_.statusOf(original.get(), status))
            stop(kBackupStep, error);
        if (status.kind != Status::Kind::Regular)
            stopNotRegular(kBackupStep);
        QByteArray bytes;
        if (const Error error = readAll(system_, original.get(), std::numeric_limits<qsizetype>::max() / 2, bytes))
            stop(kBackupStep, error);
        return bytes;
    }

    // Makes `content` the content of the file `target` names, whole or not at
    // all. `name`: what the program calls it, for its temporaries.
    void store(
        const Target& target, const QString& name, const QByteArray& content, const Dress& dress, const char* step)
    {
        const QString folder = folderOf(target.path);
        bool letsGo = true;
        if (system_.folderLetsGo(folder, letsGo) != 0)
            letsGo = true; // whatever stops the save will say so itself
        if (!target.exists) {
            if (letsGo)
                replaceWhole(target, name, content, dress, step);
            else
                createInPlace(target.path, content, step);
            return;
        }
        // A new file would leave the other names of the file with the old
        // content; in an append-only folder it could never take its place.
        if (target.status.links > 1 || !letsGo || !replaceWhole(target, name, content, dress, step))
            rewriteInPlace(target.path, content, step);
    }

    // A new file beside the target, dressed, written, flushed, then renamed
    // over it, then the folder flushed. Returns false, having changed
    // nothing, when the file exists and the new one is refused (its making,
    // its attributes or its taking the place); any other failure stops the
    // save, the target as it was and the new file gone.
    bool replaceWhole(
        const Target& target, const QString& name, const QByteArray& content, const Dress& dress, const char* step)
    {
        const QString folder = folderOf(target.path);
        removeStaleTemporaries(folder);
        Handle made = kNoHandle;
        QString temporary;
        if (const Error error = system_.makeTemporary(folder, temporaryPrefix(name), made, temporary)) {
            if (target.exists && system_.isRefusal(error))
                return false;
            // The backup's own step says what could not be kept.
            stop(target.exists || step == kBackupStep ? step : "création", error);
        }
        OpenFile file(system_, made);
        const auto drop = [&] {
            file.close();
            system_.remove(temporary);
        };

        Error dressed = 0;
        if (dress.kind == Dress::Kind::AsOld)
            dressed = system_.takeAttributes(target.path, file.get());
        else if (dress.kind == Dress::Kind::Granted)
            dressed = system_.setPermissions(file.get(), dress.mode, dress.owner, dress.group);
        // Where the file system keeps no permissions, the file has what it gets.
        if (dressed != 0 && !system_.keepsNoPermissions(dressed)) {
            drop();
            if (target.exists && dress.kind == Dress::Kind::AsOld && system_.isRefusal(dressed))
                return false;
            stop(step, dressed);
        }

        qint64 done = 0;
        if (const Error error = writeAll(system_, file.get(), content, done)) {
            drop();
            stop(step, error);
        }
        if (const Error error = system_.flush(file.get())) {
            drop();
            stop("écriture sur le disque", error);
        }
        if (const Error error = file.close()) {
            drop();
            stop("fermeture", error);
        }
        if (const Error error =
                system_.replace(temporary, target.path, target.exists && dress.kind == Dress::Kind::AsOld)) {
            drop();
            if (target.exists && system_.isRefusal(error))
                return false;
            stop("remplacement", error);
        }
        if (const Error error = system_.flushFolder(folder))
            stop("écriture sur le disque", error);
        return true;
    }

    // Only regular files of this user, with exactly such a name, untouched
    // for a while, are taken for what an interrupted writer left.
    void removeStaleTemporaries(const QString& folder)
    {
        const QString fileName = nameOf(path_);
        const QString backupName = fileName + QString::fromLatin1(kBackupSuffix);
        const qint64 now = system_.now();
        const std::uint32_t user = system_.currentUser();
        system_.list(folder, [&](const QString& entry) {
            if (!isTemporaryOf(entry, fileName) && !isTemporaryOf(entry, backupName))
                return;
            const QString path = folder + u'/' + entry;
            Status status;
            if (system_.status(path, status) == 0 && status.kind == Status::Kind::Regular && status.owner == user
                && now - status.modified > kStaleTemporarySeconds)
                system_.remove(path);
        });
    }

    // In a folder that lets no name go, a missing file is written under its
    // own name at once: a temporary there could never be renamed nor removed.
    void createInPlace(const QString& target, const QByteArray& content, const char* step)
    {
        Handle made = kNoHandle;
        if (const Error error = system_.open(target, OpenMode::CreateNew, made))
            stop(step == kBackupStep ? step : "création", error);
        OpenFile file(system_, made);
        qint64 done = 0;
        Error error = writeAll(system_, file.get(), content, done);
        const char* failedStep = step;
        if (error == 0 && (error = system_.flush(file.get())) != 0)
            failedStep = "écriture sur le disque";
        if (error == 0 && (error = file.close()) != 0)
            failedStep = "fermeture";
        if (error == 0 && (error = system_.flushFolder(folderOf(target))) != 0)
            failedStep = "écriture sur le disque";
        if (error == 0)
            return;
        file.close();
        system_.remove(target);
        stop(failedStep, error);
    }

    // The file itself takes the new content, while no other instance
    // rewrites it: the new bytes go over the old ones, reach the disk, and
    // only then is the file cut to their length. If anything fails, the old
    // bytes and length go back.
    void rewriteInPlace(const QString& target, const QByteArray& content, const char* step)
    {
        Handle opened = kNoHandle;
        if (const Error error = system_.open(target, OpenMode::ReadWrite, opened))
            stop(step, error);
        OpenFile file(system_, opened);
        Error locked = 0;
        do
            locked = system_.lock(file.get());
        while (locked != 0 && system_.isInterrupted(locked));
        if (locked != 0)
            stop(step, locked);
        Status status;
        if (const Error error = system_.statusOf(file.get(), status))
            stop(step, error);
        if (status.kind != Status::Kind::Regular)
            stopNotRegular(step);
        QByteArray old;
        if (const Error error = readAll(system_, file.get(), kMaxBytes, old))
            stop("lecture", error);

        qint64 done = 0;
        const char* failedStep = step;
        Error error = writeAll(system_, file.get(), content, done);
        if (error == 0 && (error = system_.flush(file.get())) != 0)
            failedStep = "écriture sur le disque";
        if (error == 0 && (error = system_.shorten(file.get(), content.size())) != 0)
            failedStep = step;
        if (error == 0 && (error = system_.flush(file.get())) != 0)
            failedStep = "écriture sur le disque";
        // Flushed, the new content is on disk: what a close says then changes
        // nothing of it.
        if (error == 0)
            return;

        qint64 restored = 0;
        Error putBack = writeAll(system_, file.get(), old, restored);
        if (putBack == 0)
            putBack = system_.shorten(file.get(), old.size());
        if (putBack == 0)
            putBack = system_.flush(file.get());
        if (putBack == 0)
            stop(failedStep, error);
        stop(failedStep,
            QStringLiteral("%1 ; le contenu d'avant n'a pas pu être remis : %2")
                .arg(system_.reason(error), system_.reason(putBack)));
    }

    FileSystem& system_;
    const QString path_;
};

} // namespace

Found read(const QString& path, FileSystem& system)
{
    const Target target = follow(system, path);
    if (target.error != 0)
        return {Found::State::Unread};
    if (!target.exists)
        return {Found::State::Nothing};
    // Looked at before opening: opening a device may already do something.
    if (target.status.kind != Status::Kind::Regular || target.status.size > kMaxBytes)
        return {Found::State::Unread};
    Handle opened = kNoHandle;
    if (const Error error = system.open(target.path, OpenMode::Read, opened))
        return {system.isMissing(error) ? Found::State::Nothing : Found::State::Unread};
    OpenFile file(system, opened);
    // It may have been replaced since.
    Status status{};
    if (system.statusOf(file.get(), status) != 0 || status.kind != Status::Kind::Regular)
        return {Found::State::Unread};
    Found found{Found::State::Read};
    if (readAll(system, file.get(), kMaxBytes, found.bytes) != 0)
        return {Found::State::Unread};
    return found;
}

Failure save(const QString& path, const QByteArray& content, const Found& found, FileSystem& system)
{
    try {
        Save(system, path).run(content, found);
        return std::nullopt;
    } catch (const Stop& stop) {
        return stop.sentence;
    }
}

} // namespace settings_file
