// The settings file's platform primitives on Windows: the file is read through
// one handle and replaced by a complete new file, never written in place.
#ifdef _WIN32

#include "window/settings_file.h"

#include <QDir>
#include <QString>

#include <algorithm>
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
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
            | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    QString reason = length > 0 ? QString::fromWCharArray(text, int(length)).trimmed()
                                : QStringLiteral("erreur %1").arg(error);
    LocalFree(text);
    while (reason.endsWith(u'.'))
        reason.chop(1);
    return reason;
}

[[noreturn]] void fail(const QString& path, const char* step, DWORD error)
{
    throw std::runtime_error(QStringLiteral("Impossible d'enregistrer « %1 » (%2) : %3")
                                 .arg(QDir::toNativeSeparators(path), QString::fromUtf8(step), systemReason(error))
                                 .toStdString());
}

// A handle closed on every way out.
class Handle {
public:
    explicit Handle(HANDLE handle)
        : handle_(handle)
    {
    }
    ~Handle() { close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }
    bool close()
    {
        const bool closed = !valid() || CloseHandle(handle_) != 0;
        handle_ = INVALID_HANDLE_VALUE;
        return closed;
    }

private:
    HANDLE handle_;
};

// A new file beside the target, under a name no other writer holds.
HANDLE createTemporary(const QString& path, std::wstring& name)
{
    const DWORD seed = GetCurrentProcessId() ^ GetTickCount();
    for (DWORD attempt = 0; attempt < 100; ++attempt) {
        const DWORD suffix = (seed + attempt * 7919u) % 0x1000000u;
        name = wide(path + QStringLiteral(".%1").arg(suffix, 6, 16, QLatin1Char('0')));
        const HANDLE file
            = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS)
            return file;
    }
    SetLastError(ERROR_FILE_EXISTS);
    return INVALID_HANDLE_VALUE;
}

} // namespace

std::optional<QByteArray> readBytes(const QString& path)
{
    // Sharing everything, so that reading never stands in another program's way.
    Handle file(CreateFileW(wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    // A disk file only: no pipe, console or device, which could block or never end.
    if (!file.valid() || GetFileType(file.get()) != FILE_TYPE_DISK)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION information;
    if (!GetFileInformationByHandle(file.get(), &information)
        || (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return std::nullopt;

    QByteArray bytes(kMaxBytes, Qt::Uninitialized);
    qsizetype filled = 0;
    while (filled < bytes.size()) {
        DWORD read = 0;
        if (!ReadFile(file.get(), bytes.data() + filled, DWORD(bytes.size() - filled), &read, nullptr))
            return std::nullopt;
        if (read == 0)
            break;
        filled += read;
    }
    bytes.truncate(filled);
    return bytes;
}

void writeBytes(const QString& path, const QByteArray& content)
{
    std::wstring temporary;
    Handle file(createTemporary(path, temporary));
    if (!file.valid())
        fail(path, "création", GetLastError());

    // Any failure: the new file goes, the old one stays, the error is reported.
    auto abandon = [&](const char* step) {
        const DWORD error = GetLastError();
        file.close();
        DeleteFileW(temporary.c_str());
        fail(path, step, error);
    };
    // WriteFile may take fewer bytes than asked: a count that makes no
    // progress is a failure too (disk full).
    const char* data = content.constData();
    qsizetype left = content.size();
    while (left > 0) {
        DWORD written = 0;
        const DWORD chunk = DWORD(std::min<qsizetype>(left, 1 << 20));
        if (!WriteFile(file.get(), data, chunk, &written, nullptr))
            abandon("écriture");
        if (written == 0) {
            SetLastError(ERROR_DISK_FULL);
            abandon("écriture");
        }
        data += written;
        left -= written;
    }
    if (!FlushFileBuffers(file.get()))
        abandon("écriture sur le disque");
    if (!file.close())
        abandon("fermeture");
    // The rename itself reaches the disk before the call returns.
    if (!MoveFileExW(temporary.c_str(), wide(path).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        abandon("remplacement");
}

void keepBackup(const QString& path)
{
    const QString backup = path + QStringLiteral(".bak");
    if (!CopyFileW(wide(path).c_str(), wide(backup).c_str(), FALSE))
        fail(backup, "copie", GetLastError());
}

} // namespace settings_file

#endif // _WIN32
