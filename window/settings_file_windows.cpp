// The settings file on Windows: read through one handle, replaced by a whole
// new file renamed over it, never written in place.
#ifdef _WIN32

#include "window/settings_file.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <functional>
#include <stdexcept>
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

[[noreturn]] void fail(const QString& path, const char* step, const QString& reason)
{
    throw std::runtime_error(QStringLiteral("Impossible d'enregistrer « %1 » (%2) : %3")
                                 .arg(QDir::toNativeSeparators(path), QString::fromUtf8(step), reason)
                                 .toStdString());
}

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

// The temporaries are the target's name, a dot and six hexadecimal digits.
const int kSuffixDigits = 6;

QString temporaryName(const QString& target, DWORD number)
{
    return target + QStringLiteral(".%1").arg(number % 0x1000000u, kSuffixDigits, 16, QLatin1Char('0'));
}

// A writer killed before its rename leaves its temporary behind: only files
// with exactly such a name go, and one still open for writing stays.
void removeStaleTemporaries(const QString& target)
{
    const QFileInfo info(target);
    const QString pattern = info.fileName() + QStringLiteral(".") + QString(kSuffixDigits, u'?');
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(wide(info.dir().filePath(pattern)).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        const QString name = QString::fromWCharArray(found.cFileName);
        const QString suffix = name.right(kSuffixDigits);
        bool hexadecimal = false;
        suffix.toUInt(&hexadecimal, 16);
        if (hexadecimal && name.size() == info.fileName().size() + 1 + kSuffixDigits
            && (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
            DeleteFileW(wide(info.dir().filePath(name)).c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

// Makes `target` hold what `fill` writes, whole or not at all: a new file
// beside it, filled, flushed to disk, then renamed over it. On failure the
// new file goes, the target stays as it was, and the error names `path`.
void replaceWhole(const QString& path, const QString& target, const char* step, const std::function<bool(HANDLE)>& fill)
{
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
    // The rename itself reaches the disk before the call returns.
    if (!MoveFileExW(temporary.c_str(), wide(target).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        abandon();
}

} // namespace

std::optional<QByteArray> readBytes(const QString& path)
{
    Handle file(openToRead(path));
    LARGE_INTEGER size;
    if (!file.valid() || !isDiskFile(file.get()) || !GetFileSizeEx(file.get(), &size) || size.QuadPart > kMaxBytes)
        return std::nullopt;

    // One byte more than allowed tells a file that grew since.
    QByteArray bytes(kMaxBytes + 1, Qt::Uninitialized);
    qsizetype filled = 0;
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file.get(), bytes.data() + filled, DWORD(bytes.size() - filled), &got, nullptr))
            return std::nullopt;
        if (got == 0)
            break;
        filled += got;
        if (filled > kMaxBytes)
            return std::nullopt;
    }
    bytes.truncate(filled);
    return bytes;
}

void writeBytes(const QString& path, const QByteArray& content)
{
    const DWORD attributes = GetFileAttributesW(wide(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        Handle existing(openToRead(path));
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || (existing.valid() && !isDiskFile(existing.get())))
            fail(path, "remplacement", QStringLiteral("ce n'est pas un fichier ordinaire"));
        // Replacing a file the user may not write would be writing it after all.
        if ((attributes & FILE_ATTRIBUTE_READONLY) != 0)
            fail(path, "écriture", ERROR_ACCESS_DENIED);
    }
    removeStaleTemporaries(path);
    replaceWhole(path, path, "écriture",
        [&content](HANDLE file) { return writeAll(file, content.constData(), content.size()); });
}

void keepBackup(const QString& path)
{
    const char* step = "copie de sauvegarde";
    Handle original(openToRead(path));
    if (!original.valid())
        fail(path, step, GetLastError());
    if (!isDiskFile(original.get()))
        fail(path, step, QStringLiteral("ce n'est pas un fichier ordinaire"));

    replaceWhole(path, path + QStringLiteral(".bak"), step, [&original](HANDLE copy) {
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

#endif // _WIN32
