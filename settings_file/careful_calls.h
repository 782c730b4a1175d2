// The system's calls as the read and the save make them: an interrupted call
// made again, short reads and writes carried on, a lock awaited for a bounded
// time, temporaries named. The same on every platform.
#pragma once

#include "settings_file/file_system.h"

#include <utility>

namespace settings_file {

// How long a lock somebody else holds is awaited, at most, in all, and how
// often it is asked for meanwhile.
inline constexpr int kLockWaitMilliseconds = 3000;
inline constexpr int kLockPollMilliseconds = 50;

// `call` made again while the system says it was interrupted (a bounded
// number of times: a call interrupted for ever is a failure like any other).
template <typename Call> Error again(FileSystem& system, const Call& call)
{
    Error error = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        error = call();
        if (system.kindOf(error) != ErrorKind::Interrupted)
            break;
    }
    return error;
}

// `call` made again while another program holds the file (Busy: a lock, a
// lease, a sharing violation of a scanner or sync client, which let go within
// moments), for kLockWaitMilliseconds at most and no longer once a signal has
// come (the program is being ended). Busy if it never let go.
template <typename Call> Error whileHeld(FileSystem& system, const Call& call)
{
    for (int waited = 0;; waited += kLockPollMilliseconds) {
        const Error error = again(system, call);
        if (system.kindOf(error) != ErrorKind::Busy || waited >= kLockWaitMilliseconds)
            return error;
        if (system.kindOf(system.pause(kLockPollMilliseconds)) == ErrorKind::Interrupted)
            return error;
    }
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
    // Never made again: the descriptor is released whatever close says. An
    // interrupted close loses nothing, the file being flushed before.
    Error close()
    {
        const Handle file = std::exchange(file_, kNoHandle);
        const Error error = file == kNoHandle ? 0 : system_.close(file);
        return system_.kindOf(error) == ErrorKind::Interrupted ? 0 : error;
    }

private:
    FileSystem& system_;
    Handle file_;
};

// The whole file from its start, up to `limit` bytes; more is the system's
// "too large".
Error readAll(FileSystem& system, Handle file, qint64 limit, QByteArray& bytes);

// A write may take fewer bytes than asked; one that takes none is a full
// disk. `done` counts how far the file was changed.
Error writeAll(FileSystem& system, Handle file, const QByteArray& bytes, qint64& done);

// Copies `from` to its end into the empty file `to` through a buffer of
// fixed size, leaving its holes holes up to `size` (the size the system
// reported), then reading on until a read meets the end, whatever that size
// said: whatever the file's size, the copy costs no more memory than that
// and no more disk than the file takes.
Error copyKeepingHoles(FileSystem& system, Handle from, qint64 size, Handle to);

// Takes the file's lock, as whileHeld waits.
Error waitForLock(FileSystem& system, Handle file);

// Opens an existing file as open does, as whileHeld waits: another program
// holding a lease on it (a file server's oplock or delegation, given back
// once asked) or, on Windows, having it open without sharing it.
Error openWaiting(FileSystem& system, const QString& path, OpenMode mode, Handle& file);

// Creates `path` as open's CreateNew does. A create that made the file and
// then said it was interrupted (a network file system may) finds its own
// file taken when made again: an empty regular file of this user's with one
// name is taken as that file, and opened.
Error createNew(FileSystem& system, const QString& path, Handle& file);

// A new file named `prefix` and six random letters or digits in `folder`,
// created as createNew does.
Error makeTemporary(FileSystem& system, const QString& folder, const QString& prefix, Handle& file, QString& path);

} // namespace settings_file
