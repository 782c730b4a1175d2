// The close-time save, once for every platform, over the calls of
// file_system.h. In order:
//
//   look       where the name leads (links followed with the kernel's care),
//              what is there, what the folder allows, what is under the
//              backup's name
//   decide     plan() (plan.cpp): refuse with the reason, or which way, and
//              how the backup is kept
//   lock       an existing file is locked (awaited a few seconds at most; a
//              file system that offers no locks, none), then the name must
//              still lead to it, else all is looked at again (a few times at
//              most)
//   compare    its bytes with those read at start or last written: another
//              program's change is what the backup keeps, then
//   backup     what was found at start and not restored, or what another
//              program left, goes into a new file of the user's own, renamed
//              over ".bak" (or made under that name where no name may be
//              renamed); no backup, no save
//   write      replace whole: a new file beside it, written, flushed, renamed
//              over it, the folder flushed; refused its place, the plan is
//              made again and the file rewritten in place: new bytes over the
//              old, flushed, then cut to length, the old put back on failure;
//              a rename that reports a failure but was carried out is a rename
//   report     nothing when saved; else the sentence of the step that
//              failed, the system's reason, and whatever is left behind
#include "settings_file/careful_calls.h"
#include "settings_file/plan.h"
#include "settings_file/settings_file.h"
#include "settings_file/temporaries.h"
#include "settings_file/where_it_leads.h"

#include <QDir>
#include <QStringList>

#include <new>
#include <optional>

namespace settings_file {

namespace {

constexpr char kBackupSuffix[] = ".bak";
constexpr std::uint32_t kOwnerOnly = 0600;
constexpr std::uint32_t kPermissions = 0777;
constexpr std::uint32_t kRoot = 0;
// Another instance renaming its file over the name meanwhile: looked at again.
constexpr int kAttempts = 3;

// The steps a sentence names.
const char* const kLookStep = "remplacement";
const char* const kLockStep = "verrouillage";
const char* const kBackupStep = "copie de sauvegarde";
const char* const kCreateStep = "création";
const char* const kAttributesStep = "droits du fichier";
const char* const kOpenStep = "ouverture";
const char* const kReadStep = "lecture";
const char* const kWriteStep = "écriture";
const char* const kFlushStep = "écriture sur le disque";
const char* const kCloseStep = "fermeture";
const char* const kReplaceStep = "remplacement";

bool sameFile(const Status& one, const Status& other)
{
    return one.device == other.device && one.file == other.file;
}

// The one way a save fails.
struct Stop {
    QString sentence;
};

class Save {
public:
    Save(FileSystem& system, const QString& path, Found& found)
        : system_(system)
        , path_(path)
        , backupPath_(path + QString::fromLatin1(kBackupSuffix))
        , found_(found)
    {
    }

    void run(const QByteArray& content)
    {
        for (int attempt = 0; attempt < kAttempts; ++attempt)
            if (attemptOnce(content))
                return;
        stop(kLockStep, QStringLiteral("le fichier a été remplacé par un autre programme pendant l'enregistrement"));
    }

    // Removes what the save made and has not put in place yet, when memory
    // ran out on the way.
    void dropUnplaced()
    {
        for (const QString& path : QStringList(unplaced_))
            drop(path);
    }

private:
    [[noreturn]] void stop(const char* step, const QString& reason)
    {
        QString sentence = QStringLiteral("Impossible d'enregistrer « %1 » (%2) : %3")
                               .arg(QDir::toNativeSeparators(path_), QString::fromUtf8(step), reason);
        for (const QString& left : leftBehind_)
            sentence +=
                QStringLiteral(" ; « %1 » est resté et n'a pas pu être supprimé").arg(QDir::toNativeSeparators(left));
        throw Stop{sentence};
    }
    [[noreturn]] void stop(const char* step, Error error) { stop(step, system_.reason(error)); }

    // A file the save made and must not leave.
    void drop(const QString& path)
    {
        unplaced_.removeAll(path);
        const Error error = again(system_, [&] { return system_.remove(path); });
        if (error != 0 && system_.kindOf(error) != ErrorKind::Missing)
            leftBehind_ << path;
    }

    // Whether `path` now leads to the file `made`: a call that reported a
    // failure may have been carried out all the same (a rename retransmitted
    // over the network, say).
    bool leadsTo(const QString& path, const std::optional<Status>& made)
    {
        Status now;
        return made && again(system_, [&] { return system_.status(path, now); }) == 0 && sameFile(now, *made);
    }

    std::optional<Seen> seenAt(const QString& path)
    {
        Status now;
        if (again(system_, [&] { return system_.status(path, now); }) != 0)
            return std::nullopt;
        return Seen::of(now);
    }

    std::optional<Status> statusOf(Handle file)
    {
        Status status;
        if (system_.statusOf(file, status) != 0)
            return std::nullopt;
        return status;
    }

    // One look, one plan, carried out; false when the name no longer leads
    // to the file locked, and all must be looked at again.
    bool attemptOnce(const QByteArray& content)
    {
        const Target target = follow(system_, path_);
        Situation situation = lookAt(target);
        Plan decided = plan(situation);
        refuseIf(decided, target);

        std::optional<OpenFile> locked;
        Status lockedStatus;
        if (target.exists) {
            Handle opened = kNoHandle;
            const Error error = again(system_, [&] { return system_.open(target.path, OpenMode::ReadWrite, opened); });
            if (system_.kindOf(error) == ErrorKind::Missing)
                return false;
            if (error != 0)
                stop(kOpenStep, error);
            locked.emplace(system_, opened);
            // Where the file system offers no locks, the save goes on without
            // one: the name must still lead to the file all the same.
            if (const Error lockError = waitForLock(system_, locked->get());
                lockError != 0 && !system_.offersNoLocks(lockError))
                stop(kLockStep,
                    system_.kindOf(lockError) == ErrorKind::Busy
                        ? QStringLiteral("le fichier est verrouillé par un autre programme")
                        : system_.reason(lockError));
            if (!stillLeadsTo(target, locked->get(), lockedStatus))
                return false;
        }
        const Handle lockedFile = locked ? locked->get() : kNoHandle;

        // Another program may have written the file since it was read or
        // last written: then that is what this save would destroy.
        std::optional<QByteArray> now;
        if (target.exists && changedSince(lockedFile, lockedStatus, now)) {
            situation.found = Situation::Found::Changed;
            situation.backupTaken = backupTaken();
            decided = plan(situation);
            refuseIf(decided, target);
        }

        if (decided.backup != Plan::Backup::None) {
            keepBackup(decided.backup, target, lockedFile, lockedStatus,
                situation.found == Situation::Found::InHand ? &found_.bytes : nullptr);
            if (situation.found == Situation::Found::Changed) {
                found_.state = now ? Found::State::Read : Found::State::Unread;
                found_.bytes = now.value_or(QByteArray());
                found_.restored = false;
            }
            if (target.exists)
                found_.seen = Seen::of(lockedStatus);
            found_.kept = true;
            found_.backup = seenAt(backupPath_);
            situation.found = Situation::Found::Nothing;
        }
        if (decided.way == Plan::Way::ReplaceWhole && !replaceWhole(target, content)) {
            situation.wholeRefused = true;
            decided = plan(situation);
            refuseIf(decided, target);
        }
        if (decided.way == Plan::Way::RewriteInPlace)
            rewriteInPlace(lockedFile, content);
        else if (decided.way == Plan::Way::CreateInPlace)
            createInPlace(target.path, content);
        if (decided.way != Plan::Way::ReplaceWhole)
            found_ = Found::ours(content, seenAt(target.path), found_.backup);
        return true;
    }

    // Whether the file under the name is other than the one read at start or
    // last written: its bytes differ (`now`, when it is small enough to be
    // read), or, where those were never read, it is another file or its size
    // or time of change differ. No file at start and one now is a change.
    bool changedSince(Handle locked, const Status& status, std::optional<QByteArray>& now)
    {
        switch (found_.state) {
        case Found::State::Nothing:
            break;
        case Found::State::Unread:
            return found_.seen && *found_.seen != Seen::of(status);
        case Found::State::Read:
            if (status.size > kMaxBytes)
                return true;
            break;
        }
        QByteArray bytes;
        const Error error = readAll(system_, locked, kMaxBytes, bytes);
        if (error == 0) {
            // As the start-up read takes them.
            while (bytes.endsWith('\0'))
                bytes.chop(1);
            now = bytes;
        } else if (error != system_.tooLarge()) {
            stop(kReadStep, error);
        }
        return found_.state == Found::State::Nothing || !now || *now != found_.bytes;
    }

    // Whether the backup's name holds what must stay there: the backup this
    // process kept, or the file found at start and not restored, kept by
    // another instance.
    bool backupTaken()
    {
        Status backup;
        const Error error = again(system_, [&] { return system_.status(backupPath_, backup); });
        if (system_.kindOf(error) == ErrorKind::Missing)
            return false;
        if (error != 0)
            stop(kBackupStep, error);
        if (found_.backup)
            return Seen::of(backup) == *found_.backup;
        if (found_.state != Found::State::Read || found_.restored || found_.kept || backup.kind != Status::Kind::Regular
            || backup.size != found_.bytes.size())
            return false;
        Handle opened = kNoHandle;
        if (const Error openError = again(system_, [&] { return system_.open(backupPath_, OpenMode::Read, opened); }))
            stop(kBackupStep, openError);
        OpenFile file(system_, opened);
        QByteArray bytes;
        if (const Error readError = readAll(system_, file.get(), kMaxBytes, bytes))
            stop(kBackupStep, readError);
        return bytes == found_.bytes;
    }

    // What plan() decides by.
    Situation lookAt(const Target& target)
    {
        Situation situation;
        if (target.error != 0)
            situation.target = Situation::Target::Unreachable;
        else if (!target.exists)
            situation.target = Situation::Target::Missing;
        else if (target.status.kind != Status::Kind::Regular)
            situation.target = Situation::Target::NotRegular;
        else if ((writeError_ = system_.mayWrite(target.path)) != 0)
            situation.target = Situation::Target::NotWritable;
        else
            situation.target = Situation::Target::Regular;
        situation.otherNames = target.status.links > 1;
        situation.tooLargeToPutBack = target.status.size > kMaxBytes;
        situation.folderLetsGo = letsGo(folderOf(target.path));
        situation.backupFolderLetsGo = letsGo(folderOf(backupPath_));

        if (found_.state == Found::State::Nothing || found_.restored || found_.kept)
            situation.found = Situation::Found::Nothing;
        else
            situation.found = found_.state == Found::State::Read ? Situation::Found::InHand : Situation::Found::OnDisk;

        // The backup's name itself, never a link's target.
        Status backup;
        backupError_ = again(system_, [&] { return system_.status(backupPath_, backup); });
        const std::uint32_t user = system_.currentUser();
        if (system_.kindOf(backupError_) == ErrorKind::Missing)
            situation.backup = Situation::Backup::Missing;
        else if (backupError_ != 0 || backup.kind != Status::Kind::Regular)
            situation.backup = Situation::Backup::NotOurs;
        else if (target.exists && sameFile(backup, target.status))
            situation.backup = Situation::Backup::IsTarget;
        else if (backup.owner != user && user != kRoot)
            situation.backup = Situation::Backup::NotOurs;
        else if ((backupError_ = system_.mayWrite(backupPath_)) != 0)
            situation.backup = Situation::Backup::NotOurs;
        else
            situation.backup = Situation::Backup::Replaceable;
        return situation;
    }

    bool letsGo(const QString& folder)
    {
        bool letsGo = true;
        // Whatever then stops the save says so itself.
        if (system_.folderLetsGo(folder, letsGo) != 0)
            return true;
        return letsGo;
    }

    void refuseIf(const Plan& decided, const Target& target)
    {
        switch (decided.refusal) {
        case Plan::Refusal::None:
            return;
        case Plan::Refusal::Unreachable:
            stop(kLookStep, target.error);
        case Plan::Refusal::NotRegular:
            stop(kLookStep, QStringLiteral("ce n'est pas un fichier ordinaire"));
        case Plan::Refusal::NotWritable:
            stop(kWriteStep, writeError_);
        case Plan::Refusal::TooLargeInPlace:
            stop(kReadStep, system_.tooLarge());
        case Plan::Refusal::BackupNotOurs:
            stop(kBackupStep,
                backupError_ != 0
                    ? system_.reason(backupError_)
                    : QStringLiteral("« %1 » existe et n'est pas un fichier à vous que l'on puisse remplacer")
                          .arg(QDir::toNativeSeparators(backupPath_)));
        case Plan::Refusal::BackupIsTarget:
            stop(kBackupStep, QStringLiteral("la copie serait le fichier lui-même"));
        case Plan::Refusal::BackupNotReplaced:
            stop(kBackupStep,
                QStringLiteral("« %1 » existe déjà et le dossier ne laisse remplacer aucun nom")
                    .arg(QDir::toNativeSeparators(backupPath_)));
        case Plan::Refusal::BackupTaken:
            stop(kBackupStep,
                QStringLiteral("un autre programme a changé le fichier depuis qu'il a été lu, et « %1 » garde déjà "
                               "le fichier trouvé avant : rien n'est remplacé")
                    .arg(QDir::toNativeSeparators(backupPath_)));
        }
        stop(kLookStep, QString());
    }

    // The file locked is the one looked at, and the name still leads to it.
    bool stillLeadsTo(const Target& target, Handle locked, Status& lockedStatus)
    {
        if (const Error error = system_.statusOf(locked, lockedStatus))
            stop(kLockStep, error);
        Status now;
        const Error error = again(system_, [&] { return system_.status(target.path, now); });
        if (error != 0 && system_.kindOf(error) != ErrorKind::Missing)
            stop(kLockStep, error);
        return error == 0 && sameFile(now, lockedStatus) && sameFile(target.status, lockedStatus);
    }

    // The backup: a new file of the user's own, with the file's owner, group,
    // permissions and ACL or else for its owner only, holding `inHand`, else
    // what the locked file holds now.
    void keepBackup(
        Plan::Backup how, const Target& target, Handle locked, const Status& lockedStatus, const QByteArray* inHand)
    {
        const QString folder = folderOf(backupPath_);
        Handle made = kNoHandle;
        QString madePath = backupPath_;
        Error error = 0;
        if (how == Plan::Backup::Beside) {
            removeStaleTemporaries(system_, folder, {nameOf(path_), nameOf(backupPath_)});
            error = makeTemporary(system_, folder, temporaryPrefix(nameOf(backupPath_)), made, madePath);
        } else {
            error = again(system_, [&] { return system_.open(backupPath_, OpenMode::CreateNew, made); });
        }
        if (error != 0)
            stop(kBackupStep, error);
        unplaced_ << madePath;
        OpenFile file(system_, made);
        const auto fail = [&](Error failed) {
            file.close();
            drop(madePath);
            stop(kBackupStep, failed);
        };

        Error dressed = target.exists ? system_.takeAttributes(target.path, file.get()) : system_.accessDenied();
        // A copy is not run: it keeps no set-ID or sticky bit.
        if (dressed == 0 && (target.status.mode & ~kPermissions) != 0)
            dressed = system_.setPermissions(file.get(), target.status.mode & kPermissions, -1, -1);
        if (dressed != 0 && !system_.keepsNoPermissions(dressed)) {
            const Error narrowed = system_.setPermissions(file.get(), kOwnerOnly, -1, -1);
            if (narrowed != 0 && !system_.keepsNoPermissions(narrowed))
                fail(narrowed);
        }

        qint64 done = 0;
        if (inHand)
            error = writeAll(system_, file.get(), *inHand, done);
        else
            error = copyKeepingHoles(system_, locked, lockedStatus.size, file.get());
        if (error == 0)
            error = system_.flush(file.get());
        const std::optional<Status> copy = error == 0 ? statusOf(file.get()) : std::nullopt;
        if (error == 0)
            error = file.close();
        if (error == 0 && how == Plan::Backup::Beside) {
            error = again(system_, [&] { return system_.replace(madePath, backupPath_, false); });
            if (error != 0 && leadsTo(backupPath_, copy))
                error = 0;
        }
        if (error != 0)
            fail(error);
        unplaced_.removeAll(madePath);
        if (const Error flushed = system_.flushFolder(folder, backupPath_))
            stop(kBackupStep, flushed);
    }

    // A new file beside the target, given what the old one has, written,
    // flushed, then renamed over it, then the folder flushed. False, having
    // changed nothing, when an existing file's place is refused to it.
    bool replaceWhole(const Target& target, const QByteArray& content)
    {
        const QString folder = folderOf(target.path);
        removeStaleTemporaries(system_, folder, {nameOf(path_), nameOf(backupPath_)});
        Handle made = kNoHandle;
        QString temporary;
        if (const Error error = makeTemporary(system_, folder, temporaryPrefix(nameOf(path_)), made, temporary)) {
            if (target.exists && system_.kindOf(error) == ErrorKind::Refused)
                return false;
            stop(kCreateStep, error);
        }
        unplaced_ << temporary;
        OpenFile file(system_, made);
        const auto fail = [&](const char* step, Error error) {
            file.close();
            drop(temporary);
            stop(step, error);
        };

        if (target.exists)
            if (const Error error = system_.takeAttributes(target.path, file.get());
                error != 0 && !system_.keepsNoPermissions(error)) {
                if (system_.kindOf(error) == ErrorKind::Refused) {
                    file.close();
                    drop(temporary);
                    return false;
                }
                fail(kAttributesStep, error);
            }
        qint64 done = 0;
        if (const Error error = writeAll(system_, file.get(), content, done))
            fail(kWriteStep, error);
        if (const Error error = system_.flush(file.get()))
            fail(kFlushStep, error);
        const std::optional<Status> written = statusOf(file.get());
        if (const Error error = file.close())
            fail(kCloseStep, error);

        Error replaced = again(system_, [&] { return system_.replace(temporary, target.path, target.exists); });
        if (replaced != 0 && leadsTo(target.path, written))
            replaced = 0;
        switch (system_.kindOf(replaced)) {
        case ErrorKind::None:
            break;
        // A mount point, another file system, or a rename not allowed: the
        // file takes the new bytes itself.
        case ErrorKind::Refused:
        case ErrorKind::Busy:
            if (!target.exists)
                fail(kReplaceStep, replaced);
            drop(temporary);
            return false;
        // The old file left its name, the new one did not take it: the new
        // one is now the only copy of anything, and is moved there.
        case ErrorKind::Displaced:
            if (const Error moved = system_.replace(temporary, target.path, false);
                moved != 0 && !leadsTo(target.path, written))
                stop(kReplaceStep,
                    QStringLiteral("%1 ; le nouveau contenu est dans « %2 », « %3 » n'existe plus sous ce nom")
                        .arg(system_.reason(moved), QDir::toNativeSeparators(temporary),
                            QDir::toNativeSeparators(target.path)));
            break;
        default:
            fail(kReplaceStep, replaced);
        }
        // In its place, the new file is ours whatever happens next.
        unplaced_.removeAll(temporary);
        found_ = Found::ours(content, seenAt(target.path), found_.backup);
        if (const Error error = system_.flushFolder(folder, target.path))
            stop(kFlushStep,
                QStringLiteral("%1 ; le nouveau contenu est en place, mais rien ne dit qu'il soit sur le disque")
                    .arg(system_.reason(error)));
        return true;
    }

    // In a folder that lets no name go, a missing file is written under its
    // own name at once: a temporary there could never be renamed nor removed.
    void createInPlace(const QString& target, const QByteArray& content)
    {
        Handle made = kNoHandle;
        if (const Error error = again(system_, [&] { return system_.open(target, OpenMode::CreateNew, made); }))
            stop(kCreateStep, error);
        unplaced_ << target;
        OpenFile file(system_, made);
        qint64 done = 0;
        const char* failedStep = kWriteStep;
        Error error = writeAll(system_, file.get(), content, done);
        if (error == 0 && (error = system_.flush(file.get())) != 0)
            failedStep = kFlushStep;
        if (error == 0 && (error = file.close()) != 0)
            failedStep = kCloseStep;
        if (error == 0 && (error = system_.flushFolder(folderOf(target), target)) != 0)
            failedStep = kFlushStep;
        if (error == 0) {
            unplaced_.removeAll(target);
            return;
        }
        file.close();
        drop(target);
        stop(failedStep, error);
    }

    // The file itself, locked, takes the new content: the new bytes go over
    // the old ones, reach the disk, and only then is the file cut to their
    // length. If anything fails, the old bytes and length go back.
    void rewriteInPlace(Handle file, const QByteArray& content)
    {
        QByteArray old;
        if (const Error error = readAll(system_, file, kMaxBytes, old))
            stop(kReadStep, error);

        qint64 done = 0;
        const char* failedStep = kWriteStep;
        Error error = writeAll(system_, file, content, done);
        if (error == 0 && (error = system_.flush(file)) != 0)
            failedStep = kFlushStep;
        if (error == 0 && (error = again(system_, [&] { return system_.shorten(file, content.size()); })) != 0)
            failedStep = kWriteStep;
        if (error == 0 && (error = system_.flush(file)) != 0)
            failedStep = kFlushStep;
        // Flushed, the new content is on disk: what a close says then changes
        // nothing of it.
        if (error == 0)
            return;

        qint64 restored = 0;
        Error putBack = writeAll(system_, file, old, restored);
        if (putBack == 0)
            putBack = again(system_, [&] { return system_.shorten(file, old.size()); });
        if (putBack == 0)
            putBack = system_.flush(file);
        if (putBack == 0)
            stop(failedStep, error);
        stop(failedStep,
            QStringLiteral("%1 ; le contenu d'avant n'a pas pu être remis : %2")
                .arg(system_.reason(error), system_.reason(putBack)));
    }

    FileSystem& system_;
    const QString path_;
    const QString backupPath_;
    Found& found_;
    Error writeError_ = 0;
    Error backupError_ = 0;
    QStringList leftBehind_;
    QStringList unplaced_; // made by the save, not in place yet
};

} // namespace

Failure save(const QString& path, const QByteArray& content, Found& found, FileSystem& system)
{
    Save saving(system, path, found);
    try {
        saving.run(content);
        return std::nullopt;
    } catch (const Stop& stop) {
        return stop.sentence;
    } catch (const std::bad_alloc&) {
        saving.dropUnplaced();
        return QStringLiteral("Impossible d'enregistrer « %1 » : mémoire insuffisante")
            .arg(QDir::toNativeSeparators(path));
    }
}

} // namespace settings_file
