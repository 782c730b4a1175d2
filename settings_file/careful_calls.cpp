/*
 * Carries reads, writes, copies, lock attempts and the creation of temporaries through to an end,
 * on top of a FileSystem whose calls may be interrupted or do only part of the work. Almost every
 * system call goes through `again`, and the loops here advance by the count the call reported, not
 * by the count asked for. Errors go back to the caller unchanged; files are neither closed nor
 * removed here, so a failed copy leaves a partial `to` behind.
 */
#include "settings_file/careful_calls.h"

#include <QString>

#include <chrono>
#include <memory>
#include <random>

namespace settings_file {

namespace {

// A qint64, as std::min below needs both its arguments of one type.
constexpr qint64 kBufferSize = 65536;
constexpr int kLockPollMilliseconds = 50;
constexpr int kTemporaryLetters = 6;
constexpr int kTemporaryAttempts = 100;

} // namespace

// The size of `bytes` is also the file offset of the next read, so `bytes` must come in empty for
// the file to be read from its start.
Error readAll(FileSystem& system, Handle file, qint64 limit, QByteArray& bytes)
{
    const auto buffer = std::make_unique<char[]>(kBufferSize);
    for (;;) {
        qint64 got = 0;
        const qint64 at = bytes.size();
        if (const Error error = again(system, [&] { return system.read(file, at, buffer.get(), kBufferSize, got); }))
            return error;
        if (got == 0)
            return 0;
        // Checked before appending, so `bytes` never grows past `limit`. With a limit of 100000, a
        // first read of 65536 and a second of 34464 pass; a second of 34465 fails.
        if (bytes.size() + got > limit)
            return system.tooLarge();
        bytes.append(buffer.get(), got);
    }
}

// `done` is where writing starts as well as how far it got: it is not reset here, so the caller
// sets it first.
Error writeAll(FileSystem& system, Handle file, const QByteArray& bytes, qint64& done)
{
    while (done < bytes.size()) {
        qint64 written = 0;
        if (const Error error = again(system,
                [&] { return system.write(file, done, bytes.constData() + done, bytes.size() - done, written); }))
            return error;
        // Without this a write that takes nothing would repeat for ever.
        if (written <= 0)
            return system.diskFull();
        done += written;
    }
    return 0;
}

Error copyKeepingHoles(FileSystem& system, Handle from, qint64 size, Handle to)
{
    const auto buffer = std::make_unique<char[]>(kBufferSize);
    const auto copy = [&](qint64 at, qint64 got) {
        for (qint64 done = 0; done < got;) {
            qint64 written = 0;
            if (const Error error = again(
                    system, [&] { return system.write(to, at + done, buffer.get() + done, got - done, written); }))
                return error;
            if (written <= 0)
                return system.diskFull();
            done += written;
        }
        // Error(0), not 0: the lambda's return type is deduced, and all its returns must agree.
        return Error(0);
    };
    // Where the system knows the file's holes, up to the size it reported.
    qint64 at = 0;
    while (at < size) {
        qint64 data = size;
        qint64 hole = size;
        if (const Error error = again(system, [&] { return system.dataAfter(from, at, data, hole); }))
            return error;
        if (data >= size) {
            at = size;
            break;
        }
        // Jumping to `data` leaves the gap unwritten in `to`. For data from 131072 to 200000, the
        // reads take 65536 and then 3392 bytes.
        for (at = data; at < hole;) {
            qint64 got = 0;
            if (const Error error = again(
                    system, [&] { return system.read(from, at, buffer.get(), std::min(kBufferSize, hole - at), got); }))
                return error;
            // Shorter than it was: what is left is what there is.
            if (got == 0)
                return again(system, [&] { return system.shorten(to, at); });
            if (const Error error = copy(at, got))
                return error;
            at += got;
        }
    }
    // Then whatever a read still finds: a file system may report less than
    // there is (0 for a file it has not fetched). The copy is whole only once
    // a read has met the end.
    for (;;) {
        qint64 got = 0;
        if (const Error error = again(system, [&] { return system.read(from, at, buffer.get(), kBufferSize, got); }))
            return error;
        if (got == 0)
            break;
        if (const Error error = copy(at, got))
            return error;
        at += got;
    }
    // A hole at the end is a length, not data.
    return again(system, [&] { return system.shorten(to, at); });
}

Error waitForLock(FileSystem& system, Handle file)
{
    // Counts the pauses asked for, not clock time: 3000 / 50 gives at most 60 pauses and 61
    // attempts.
    for (int waited = 0;; waited += kLockPollMilliseconds) {
        const Error error = again(system, [&] { return system.tryLock(file); });
        if (system.kindOf(error) != ErrorKind::Busy || waited >= kLockWaitMilliseconds)
            return error;
        // A signal meanwhile asks the program to end: it ends within the bound.
        if (system.kindOf(system.pause(kLockPollMilliseconds)) == ErrorKind::Interrupted)
            return error;
    }
}

Error makeTemporary(FileSystem& system, const QString& folder, const QString& prefix, Handle& file, QString& path)
{
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::mt19937 random(
        std::random_device{}() ^ unsigned(std::chrono::steady_clock::now().time_since_epoch().count()));
    // Both bounds are inclusive: the array holds 62 characters and a closing NUL, so 63 - 2 = 61
    // is the last usable index.
    std::uniform_int_distribution<int> letter(0, int(sizeof kLetters) - 2);
    Error error = 0;
    for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
        QString candidate = folder + u'/' + prefix;
        for (int i = 0; i < kTemporaryLetters; ++i)
            candidate += QLatin1Char(kLetters[letter(random)]);
        error = again(system, [&] { return system.open(candidate, OpenMode::CreateNew, file); });
        // CreateNew itself detects a taken name, so no other program can slip in between a check
        // and the creation.
        if (system.kindOf(error) == ErrorKind::Exists)
            continue;
        if (error == 0)
            path = candidate;
        return error;
    }
    // Reached only when every attempt met a taken name; `path` is then left as it was.
    return error;
}

} // namespace settings_file
