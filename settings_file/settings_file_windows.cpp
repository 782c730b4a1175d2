// The settings file on Windows: read through one handle, replaced by a whole
// new file renamed over it, written in place only when it has other names or
// what it has cannot be kept by a new one.
#include "settings_file/settings_file.h"
#include "settings_file/shared.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <windows.h>

namespace settings_file {

namespace {

std::wstring wide(const QString& path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

// The system's own words for an error code, in the user's language.
QString systemReason(DWORD error)
{
    wchar_t* text = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
            nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    QString reason =
        length > 0 ? QString::fromWCharArray(text, int(length)).trimmed() : QStringLiteral("erreur %1").arg(error);
    LocalFree(text);
    while (reason.endsWith(u'.'))
        reason.chop(1);
    return reason;
}

using shared::fail;
using shared::failNotRegular;

[[noreturn]] void fail(const QString& path, const char* step, DWORD error)
{
    fail(path, step, systemReason(error));
}

// Closes its handle however the scope is left.
class Handle {
public:
    explicit Handle(HANDLE handle)
        : handle_(handle)
    {
    }
    ~Handle() { close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    // Closes now, so that a failure of the close itself can be reported.
    bool close()
    {
        const HANDLE handle = std::exchange(handle_, INVALID_HANDLE_VALUE);
        return handle == INVALID_HANDLE_VALUE || CloseHandle(handle) != 0;
    }

private:
    HANDLE handle_;
};

// Opened for reading only, shared with every other program.
HANDLE openToRead(const QString& path)
{
    return CreateFileW(wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// A file on a disk: no pipe, console or device, which could block or never end.
bool isDiskFile(HANDLE file)
{
    BY_HANDLE_FILE_INFORMATION information;
    return GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &information)
        && (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// WriteFile may take fewer bytes than asked: a count that makes no progress
// is a failure too (disk full).
bool writeAll(HANDLE file, const char* data, qsizetype left)
{
    while (left > 0) {
        DWORD written = 0;
        if (!WriteFile(file, data, DWORD(std::min<qsizetype>(left, 1 << 20)), &written, nullptr))
            return false;
        if (written == 0) {
            SetLastError(ERROR_DISK_FULL);
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

// Everything left to read, or nothing when reading fails or goes past `limit`.
std::optional<QByteArray> readAll(HANDLE file, qsizetype limit)
{
    QByteArray bytes;
    char buffer[65536];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file, buffer, sizeof buffer, &got, nullptr))
            return std::nullopt;
        if (got == 0)
            return bytes;
        if (bytes.size() + qsizetype(got) > limit)
            return std::nullopt;
        bytes.append(buffer, got);
    }
}

// The program's temporaries, with six hexadecimal digits.
const QString kTemporaryPrefix = QString::fromLatin1(shared::kTemporaryPrefix);
constexpr int kSuffixDigits = shared::kTemporarySuffixLength;
constexpr ULONGLONG kStaleAfter = shared::kStaleTemporarySeconds * 10000000ull; // in 100 ns

QString temporaryName(const QString& target, DWORD number)
{
    const QFileInfo info(target);
    return info.dir().filePath(kTemporaryPrefix + info.fileName()
        + QStringLiteral(".%1").arg(number % 0x1000000u, kSuffixDigits, 16, QLatin1Char('0')));
}

ULONGLONG ticksOf(const FILETIME& time)
{
    return (ULONGLONG(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// Only files with exactly such a name, untouched for a while, are taken for
// what an interrupted writer left; one still open for writing stays anyway.
void removeStaleTemporaries(const QString& target)
{
    const QFileInfo info(target);
    const QString start = kTemporaryPrefix + info.fileName() + QStringLiteral(".");
    WIN32_FIND_DATAW found;
    const HANDLE search =
        FindFirstFileW(wide(info.dir().filePath(start + QString(kSuffixDigits, u'?'))).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    do {
        const QString name = QString::fromWCharArray(found.cFileName);
        bool hexadecimal = false;
        name.right(kSuffixDigits).toUInt(&hexadecimal, 16);
        if (hexadecimal && name.size() == start.size() + kSuffixDigits && name.startsWith(start)
            && (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0
            && ticksOf(now) - ticksOf(found.ftLastWriteTime) > kStaleAfter)
            DeleteFileW(wide(info.dir().filePath(name)).c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

// How a complete new file takes the target's place.
enum class Swap {
    // Replaced as a new file: the backup, or a file that did not exist.
    Plain,
    // ReplaceFileW: the old file's ACL, owner, attributes and streams stay.
    KeepingAttributes,
};

// Makes `target` hold what `fill` writes, whole or not at all: a new file
// beside it, filled, flushed to disk, then renamed over it. On failure the
// new file goes, the target stays as it was, and the error names `path`;
// except that when ReplaceFileW refuses (what the old file has cannot be
// kept), false is returned having changed nothing.
bool replaceWhole(
    const QString& path, const QString& target, const char* step, Swap swap, const std::function<bool(HANDLE)>& fill)
{
    removeStaleTemporaries(target);
    const DWORD seed = GetCurrentProcessId() * 2654435761u ^ GetTickCount();
    std::wstring temporary;
    HANDLE created = INVALID_HANDLE_VALUE;
    for (DWORD attempt = 0; attempt < 100 && created == INVALID_HANDLE_VALUE; ++attempt) {
        temporary = wide(temporaryName(target, seed + attempt * 7919u));
        created = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (created == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
            fail(path, step, GetLastError());
    }
    Handle file(created);
    if (!file.valid())
        fail(path, step, ERROR_FILE_EXISTS);

    auto abandon = [&] {
        const DWORD error = GetLastError();
        file.close();
        DeleteFileW(temporary.c_str());
        fail(path, step, error);
    };
    if (!fill(file.get()) || !FlushFileBuffers(file.get()) || !file.close())
        abandon();
    if (swap == Swap::KeepingAttributes) {
        if (ReplaceFileW(wide(target).c_str(), temporary.c_str(), nullptr, 0, nullptr, nullptr))
            return true;
        // Without a backup name, a failed ReplaceFileW leaves the old file
        // under its name.
        DeleteFileW(temporary.c_str());
        return false;
    }
    // The rename itself reaches the disk before the call returns.
    if (!MoveFileExW(temporary.c_str(), wide(target).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        abandon();
    return true;
}

bool writeFrom(HANDLE file, const QByteArray& bytes)
{
    return writeAll(file, bytes.constData(), bytes.size());
}

// A file with other names keeps them all only if it is written itself: the
// new bytes go over the old ones, then the file is cut to their length; if
// that fails, the old bytes go back.
void rewriteInPlace(const QString& path, const QByteArray& content)
{
    Handle file(CreateFileW(wide(path).c_str(), GENERIC_READ | GENERIC_WRITE,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
        nullptr));
    if (!file.valid())
        fail(path, "écriture", GetLastError());
    const std::optional<QByteArray> old = readAll(file.get(), std::numeric_limits<qsizetype>::max());
    if (!old)
        fail(path, "lecture", GetLastError());
    const auto put = [&file](const QByteArray& bytes) {
        LARGE_INTEGER start{};
        return SetFilePointerEx(file.get(), start, nullptr, FILE_BEGIN) && writeFrom(file.get(), bytes)
            && SetEndOfFile(file.get()) && FlushFileBuffers(file.get());
    };
    if (put(content))
        return;
    const DWORD error = GetLastError();
    put(*old);
    fail(path, "écriture", error);
}

} // namespace

std::optional<QByteArray> readBytes(const QString& path)
{
    Handle file(openToRead(path));
    LARGE_INTEGER size;
    if (!file.valid() || !isDiskFile(file.get()) || !GetFileSizeEx(file.get(), &size) || size.QuadPart > kMaxBytes)
        return std::nullopt;
    // A file that grew past the limit since is refused all the same.
    return readAll(file.get(), kMaxBytes);
}

void writeBytes(const QString& path, const QByteArray& content)
{
    const DWORD attributes = GetFileAttributesW(wide(path).c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    DWORD names = 1;
    if (exists) {
        Handle existing(openToRead(path));
        BY_HANDLE_FILE_INFORMATION information;
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || (existing.valid() && !isDiskFile(existing.get())))
            failNotRegular(path, "remplacement");
        // Replacing a file the user may not write would be writing it after all.
        if ((attributes & FILE_ATTRIBUTE_READONLY) != 0)
            fail(path, "écriture", ERROR_ACCESS_DENIED);
        if (existing.valid() && GetFileInformationByHandle(existing.get(), &information))
            names = information.nNumberOfLinks;
    }
    // A new file would leave the other names of the file with the old content.
    if (names > 1) {
        rewriteInPlace(path, content);
        return;
    }
    if (!replaceWhole(path, path, "écriture", exists ? Swap::KeepingAttributes : Swap::Plain,
            [&content](HANDLE file) { return writeFrom(file, content); }))
        rewriteInPlace(path, content);
}

void keepBackup(const QString& path, const QByteArray& original)
{
    replaceWhole(path, path + QString::fromLatin1(shared::kBackupSuffix), "copie de sauvegarde", Swap::Plain,
        [&original](HANDLE copy) { return writeFrom(copy, original); });
}

void copyBackup(const QString& path)
{
    const char* step = "copie de sauvegarde";
    Handle original(openToRead(path));
    if (!original.valid())
        fail(path, step, GetLastError());
    LARGE_INTEGER size;
    if (!isDiskFile(original.get()) || !GetFileSizeEx(original.get(), &size))
        failNotRegular(path, step);
    // Another instance has replaced it with its settings since, and kept it.
    if (size.QuadPart <= kMaxBytes)
        return;

    replaceWhole(path, path + QString::fromLatin1(shared::kBackupSuffix), step, Swap::Plain, [&original](HANDLE copy) {
        char buffer[65536];
        for (;;) {
            DWORD got = 0;
            if (!ReadFile(original.get(), buffer, sizeof buffer, &got, nullptr))
                return false;
            if (got == 0)
                return true;
            if (!writeAll(copy, buffer, got))
                return false;
        }
    });
}

} // namespace settings_file
