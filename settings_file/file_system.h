// The calls the settings file makes to the system, one per function: each
// carries out its call and gives back the system's error, deciding nothing,
// and sorts its own errors into the few kinds the save decides by. What to
// do with the answers is plan.cpp's and save.cpp's, the same on every
// platform; making an interrupted call again and naming temporaries too.
// Each platform has its implementation (file_system_posix.cpp,
// file_system_windows.cpp); a test may put its own in their place.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>

namespace settings_file {

// A system error: errno on POSIX, GetLastError() on Windows; 0 is success.
using Error = std::int64_t;

// What an error means to the save.
enum class ErrorKind {
    None,        // success
    Missing,     // no such file (or folder)
    Exists,      // a new file was asked for and the name is taken
    Refused,     // the user may not, or the file system cannot: a new file may
                 // not be made, given these attributes, or put in the old one's place
    Busy,        // held by somebody else: a lock, or a name that is a mount point
    Displaced,   // a replace that took the old file from its name and left the
                 // new one under its own
    NoSpace,     // the disk is full
    Interrupted, // a call to make again
    Other,
};

// An open file (a descriptor or a HANDLE); -1 is none.
using Handle = std::intptr_t;
inline constexpr Handle kNoHandle = -1;

struct Status {
    enum class Kind { Regular, Folder, Link, Other };
    Kind kind = Kind::Other;
    qint64 size = 0;
    qint64 links = 1;   // names of the file
    quint64 device = 0; // device and file number together name the file
    quint64 file = 0;
    std::uint32_t owner = 0;
    std::uint32_t group = 0;
    std::uint32_t mode = 0; // permission bits (07777), 0 where there are none
    qint64 modified = 0;    // seconds since 1970
};

// How open opens.
enum class OpenMode {
    Read,      // an existing file, for reading; a link is not followed
    ReadWrite, // an existing file, for reading and writing; no link followed
    CreateNew, // a new file, which must not exist, with the permissions any new file gets there
};

class FileSystem {
public:
    virtual ~FileSystem() = default;

    // What `path` names, a last link not followed (lstat). Windows follows
    // links itself and reports none.
    virtual Error status(const QString& path, Status& status) = 0;
    // What the open file is (fstat).
    virtual Error statusOf(Handle file, Status& status) = 0;
    // What a link says, as it says it.
    virtual Error readLink(const QString& path, QString& target) = 0;
    // Whether this user may write `path` (0 if so).
    virtual Error mayWrite(const QString& path) = 0;
    // Whether the folder lets names in it be removed or renamed (0 if so);
    // an append-only folder does not.
    virtual Error folderLetsGo(const QString& folder, bool& letsGo) = 0;
    virtual std::uint32_t currentUser() = 0;
    virtual qint64 now() = 0;
    // The absolute name of the working folder as the system gives it now
    // (getcwd): the folder a relative name counts from.
    virtual Error workingFolder(QString& path) = 0;

    virtual Error open(const QString& path, OpenMode mode, Handle& file) = 0;
    // One read at `offset`: `got` 0 at the end.
    virtual Error read(Handle file, qint64 offset, char* buffer, qint64 size, qint64& got) = 0;
    // Where the next bytes that hold data are, from `from` on: `data` (the
    // file's size when there are none) up to `hole`. A platform that does
    // not know its holes says all is data.
    virtual Error dataAfter(Handle file, qint64 from, qint64& data, qint64& hole) = 0;
    // One write at `offset`; `written` may be less than `size`.
    virtual Error write(Handle file, qint64 offset, const char* data, qint64 size, qint64& written) = 0;
    virtual Error flush(Handle file) = 0;
    virtual Error shorten(Handle file, qint64 size) = 0;
    // Takes a lock on the whole file, held until the file is closed, if no
    // other program holds one (else Busy, at once). Every program that
    // respects another's locks is kept off while the save writes. A file
    // system without locks says so (offersNoLocks).
    virtual Error tryLock(Handle file) = 0;
    // Waits `milliseconds`; Interrupted when a signal came meanwhile.
    virtual Error pause(int milliseconds) = 0;
    virtual Error close(Handle file) = 0;

    // Gives the new file `copy` what the file `original` has beyond its bytes
    // (owner, group, permissions, ACL, extended attributes).
    virtual Error takeAttributes(const QString& original, Handle copy) = 0;
    // Gives the new file `copy` the permission bits `mode`, and the owner and
    // group given unless they are -1.
    virtual Error setPermissions(Handle copy, std::uint32_t mode, std::int64_t owner, std::int64_t group) = 0;
    // Puts the complete file `from` in the place of `to`, which may exist;
    // `keepingAttributes`: `to` exists and keeps what it has beyond its bytes.
    virtual Error replace(const QString& from, const QString& to, bool keepingAttributes) = 0;
    // Makes the names in `folder` as they are now, and the file `placed` put
    // there by replace, survive a power cut.
    virtual Error flushFolder(const QString& folder, const QString& placed) = 0;
    virtual Error remove(const QString& path) = 0;
    // Calls `found` with each name in the folder, "." and ".." left out.
    virtual Error list(const QString& folder, const std::function<void(const QString&)>& found) = 0;

    // How an error is read.
    virtual ErrorKind kindOf(Error error) = 0;
    // The file system keeps no permissions at all.
    virtual bool keepsNoPermissions(Error error) = 0;
    // tryLock's answer where the file system offers no locks at all (not one
    // held elsewhere).
    virtual bool offersNoLocks(Error error) = 0;
    virtual Error diskFull() = 0;
    virtual Error tooLarge() = 0;
    virtual Error linkLoop() = 0;
    virtual Error accessDenied() = 0;
    // The system's own words for `error`, in the user's language.
    virtual QString reason(Error error) = 0;
};

// The platform's own.
FileSystem& platformFileSystem();

} // namespace settings_file
