// The system's calls as the read and the save make them: an interrupted call
// made again, short reads and writes carried on, a lock awaited for a bounded
// time, temporaries named. The same on every platform.
#pragma once

#include "settings_file/file_system.h"

#include <utility>

namespace settings_file {

// How long a lock somebody else holds is awaited, at most, in all.
inline constexpr int kLockWaitMilliseconds = 3000;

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

// Takes the file's lock, trying again for kLockWaitMilliseconds at most while
// another program holds one, and no longer once a signal has come (the
// program is being ended). Busy if it never came.
Error waitForLock(FileSystem& system, Handle file);

// A new file named `prefix` and six random letters or digits in `folder`,
// created as open's CreateNew does.
Error makeTemporary(FileSystem& system, const QString& folder, const QString& prefix, Handle& file, QString& path);

} // namespace settings_file
