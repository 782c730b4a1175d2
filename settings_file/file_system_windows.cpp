// The settings file's calls on Windows, each one call (or one job) that
// returns GetLastError().
#include "settings_file/file_system.h"

#include <QDir>

#include <aclapi.h>
#include <algorithm>
#include <string>
#include <windows.h>

namespace settings_file {

namespace {

std::wstring wide(const QString& path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

// ReplaceFileW makes its own temporary in the replaced file's folder, which
// some implementations take from the name as given: a bare name has none.
std::wstring wideWhole(const QString& path)
{
    return wide(QDir::current().absoluteFilePath(path));
}

Error lastError()
{
    return static_cast<Error>(GetLastError());
}

HANDLE handleOf(Handle file)
{
    return reinterpret_cast<HANDLE>(file);
}

// From 1601 to 1970, in seconds.
constexpr qint64 kEpochDifference = 11644473600LL;

qint64 secondsOf(const FILETIME& time)
{
    const ULONGLONG ticks = (ULONGLONG(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    return qint64(ticks / 10000000ULL) - kEpochDifference;
}

Error fill(HANDLE file, Status& status)
{
    BY_HANDLE_FILE_INFORMATION information;
    if (!GetFileInformationByHandle(file, &information))
        return lastError();
    // No pipe, console or device, which could block or never end.
    const bool disk = GetFileType(file) == FILE_TYPE_DISK;
    status.kind = (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? Status::Kind::Folder
        : disk                                                                   ? Status::Kind::Regular
                                                                                 : Status::Kind::Other;
    status.size = qint64((ULONGLONG(information.nFileSizeHigh) << 32) | information.nFileSizeLow);
    status.links = information.nNumberOfLinks;
    status.device = information.dwVolumeSerialNumber;
    status.file = (ULONGLONG(information.nFileIndexHigh) << 32) | information.nFileIndexLow;
    status.owner = 0;
    status.group = 0;
    status.mode = 0;
    status.modified = secondsOf(information.ftLastWriteTime);
    return 0;
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

class WindowsFileSystem final : public FileSystem {
public:
    // The system follows links itself: none is ever reported.
    Error status(const QString& path, Status& status) override
    {
        const HANDLE file = CreateFileW(wide(path).c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
            FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return lastError();
        const Error error = fill(file, status);
        CloseHandle(file);
        return error;
    }

    Error statusOf(Handle file, Status& status) override { return fill(handleOf(file), status); }

    Error readLink(const QString&, QString&) override { return ERROR_NOT_A_REPARSE_POINT; }

    Error mayWrite(const QString& path) override
    {
        const DWORD attributes = GetFileAttributesW(wide(path).c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES)
            return lastError();
        return (attributes & FILE_ATTRIBUTE_READONLY) != 0 ? ERROR_ACCESS_DENIED : 0;
    }

    Error folderLetsGo(const QString&, bool& letsGo) override
    {
        letsGo = true;
        return 0;
    }

    std::uint32_t currentUser() override { return 0; }

    qint64 now() override
    {
        FILETIME time;
        GetSystemTimeAsFileTime(&time);
        return secondsOf(time);
    }

    Error workingFolder(QString& path) override
    {
        // Asked with no buffer, the size it needs, its terminating null included.
        for (DWORD size = GetCurrentDirectoryW(0, nullptr); size != 0;) {
            std::wstring name(size, L'\0');
            const DWORD length = GetCurrentDirectoryW(size, name.data());
            if (length == 0)
                break;
            // Changed meanwhile to a longer one: the size it needs now.
            if (length >= size) {
                size = length;
                continue;
            }
            name.resize(length);
            path = QDir::fromNativeSeparators(QString::fromStdWString(name));
            return 0;
        }
        return lastError();
    }

    Error open(const QString& path, OpenMode mode, Handle& file) override
    {
        // A new file of ours may be given its security descriptor.
        const DWORD access = mode == OpenMode::Read ? GENERIC_READ
            : mode == OpenMode::ReadWrite           ? GENERIC_READ | GENERIC_WRITE
                                                    : GENERIC_READ | GENERIC_WRITE | READ_CONTROL | WRITE_DAC;
        const DWORD disposition = mode == OpenMode::CreateNew ? CREATE_NEW : OPEN_EXISTING;
        const HANDLE opened =
            CreateFileW(wide(path).c_str(), access, kShareAll, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (opened == INVALID_HANDLE_VALUE)
            return lastError();
        file = reinterpret_cast<Handle>(opened);
        return 0;
    }

    Error read(Handle file, qint64 offset, char* buffer, qint64 size, qint64& got) override
    {
        OVERLAPPED at = {};
        at.Offset = DWORD(quint64(offset) & 0xffffffffu);
        at.OffsetHigh = DWORD(quint64(offset) >> 32);
        DWORD count = 0;
        got = 0;
        // Given an offset, a read of a synchronous handle at the end fails
        // with ERROR_HANDLE_EOF (ReadFile's documentation).
        if (!ReadFile(handleOf(file), buffer, DWORD(std::min<qint64>(size, 1 << 20)), &count, &at))
            return GetLastError() == ERROR_HANDLE_EOF ? 0 : lastError();
        got = count;
        return 0;
    }

    // Where the holes of a sparse file are is not asked: all is data.
    Error dataAfter(Handle file, qint64 from, qint64& data, qint64& hole) override
    {
        LARGE_INTEGER size;
        if (!GetFileSizeEx(handleOf(file), &size))
            return lastError();
        data = std::min<qint64>(from, size.QuadPart);
        hole = size.QuadPart;
        return 0;
    }

    Error write(Handle file, qint64 offset, const char* data, qint64 size, qint64& written) override
    {
        OVERLAPPED at = {};
        at.Offset = DWORD(quint64(offset) & 0xffffffffu);
        at.OffsetHigh = DWORD(quint64(offset) >> 32);
        DWORD count = 0;
        if (!WriteFile(handleOf(file), data, DWORD(std::min<qint64>(size, 1 << 20)), &count, &at))
            return lastError();
        written = count;
        return 0;
    }

    Error flush(Handle file) override { return FlushFileBuffers(handleOf(file)) ? 0 : lastError(); }

    Error shorten(Handle file, qint64 size) override
    {
        FILE_END_OF_FILE_INFO end;
        end.EndOfFile.QuadPart = size;
        return SetFileInformationByHandle(handleOf(file), FileEndOfFileInfo, &end, sizeof end) ? 0 : lastError();
    }

    // Held elsewhere: ERROR_LOCK_VIOLATION, at once.
    Error tryLock(Handle file) override
    {
        OVERLAPPED whole = {};
        return LockFileEx(
                   handleOf(file), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &whole)
            ? 0
            : lastError();
    }

    Error pause(int milliseconds) override
    {
        Sleep(DWORD(milliseconds));
        return 0;
    }

    Error close(Handle file) override { return CloseHandle(handleOf(file)) ? 0 : lastError(); }

    // The file's own access list, protected from what the folder would have
    // it inherit (ReplaceFileW keeps the rest: owner, attributes, streams).
    Error takeAttributes(const QString& original, Handle copy) override
    {
        PACL list = nullptr;
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        std::wstring name = wide(original);
        DWORD error = GetNamedSecurityInfoW(
            name.data(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &list, nullptr, &descriptor);
        if (error == ERROR_SUCCESS)
            error = SetSecurityInfo(handleOf(copy), SE_FILE_OBJECT,
                DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr, nullptr, list, nullptr);
        LocalFree(descriptor);
        return error;
    }

    // An access list that lets the user alone in, nothing inherited: the
    // only narrower thing Windows has to give (the mode bits have no meaning
    // here, nor does an owner other than the user).
    Error setPermissions(Handle copy, std::uint32_t, std::int64_t, std::int64_t) override
    {
        HANDLE token = nullptr;
        if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
            return lastError();
        DWORD size = 0;
        GetTokenInformation(token, TokenUser, nullptr, 0, &size);
        std::string buffer(size, '\0');
        Error error = GetTokenInformation(token, TokenUser, buffer.data(), size, &size) ? 0 : lastError();
        CloseHandle(token);
        if (error != 0)
            return error;
        const auto* user = reinterpret_cast<const TOKEN_USER*>(buffer.data());
        EXPLICIT_ACCESS_W entry = {};
        entry.grfAccessPermissions = GENERIC_ALL;
        entry.grfAccessMode = SET_ACCESS;
        entry.grfInheritance = NO_INHERITANCE;
        entry.Trustee.TrusteeForm = TRUSTEE_IS_SID;
        entry.Trustee.TrusteeType = TRUSTEE_IS_USER;
        entry.Trustee.ptstrName = reinterpret_cast<LPWSTR>(user->User.Sid);
        PACL list = nullptr;
        error = SetEntriesInAclW(1, &entry, nullptr, &list);
        if (error == ERROR_SUCCESS)
            error = SetSecurityInfo(handleOf(copy), SE_FILE_OBJECT,
                DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr, nullptr, list, nullptr);
        LocalFree(list);
        return error;
    }

    // Without a backup name, ReplaceFileW's errors leave, as documented:
    // 1175 both files under their names; 1176 the old file gone and the new
    // one under its own name; 1177 the new one under its own name and the old
    // one under another (kindOf: Refused, then Displaced for both).
    Error replace(const QString& from, const QString& to, bool keepingAttributes) override
    {
        if (!keepingAttributes)
            return MoveFileExW(wide(from).c_str(), wide(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
                ? 0
                : lastError();
        return ReplaceFileW(wideWhole(to).c_str(), wideWhole(from).c_str(), nullptr, 0, nullptr, nullptr) ? 0
                                                                                                          : lastError();
    }

    // ReplaceFileW has no write-through of its own: the file's flush commits
    // the change of name with it. A move was written through already. The
    // new bytes were flushed before the replace: a file that cannot be
    // opened again now (a scanner holding it, say) is still saved, its new
    // name left to the file system's own journal.
    Error flushFolder(const QString&, const QString& placed) override
    {
        const HANDLE file = CreateFileW(
            wide(placed).c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return 0;
        const Error error = FlushFileBuffers(file) ? 0 : lastError();
        CloseHandle(file);
        return error;
    }

    Error remove(const QString& path) override { return DeleteFileW(wide(path).c_str()) ? 0 : lastError(); }

    Error list(const QString& folder, const std::function<void(const QString&)>& found) override
    {
        WIN32_FIND_DATAW entry;
        const HANDLE search = FindFirstFileW(wide(folder + QStringLiteral("/*")).c_str(), &entry);
        if (search == INVALID_HANDLE_VALUE)
            return lastError();
        do {
            const QString name = QString::fromWCharArray(entry.cFileName);
            // A link or junction is never the program's temporary.
            if (name != QLatin1String(".") && name != QLatin1String("..")
                && (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
                found(name);
        } while (FindNextFileW(search, &entry));
        const Error error = GetLastError() == ERROR_NO_MORE_FILES ? 0 : lastError();
        FindClose(search);
        return error;
    }

    ErrorKind kindOf(Error error) override
    {
        switch (error) {
        case ERROR_SUCCESS:
            return ErrorKind::None;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return ErrorKind::Missing;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return ErrorKind::Exists;
        case ERROR_ACCESS_DENIED:
        case ERROR_PRIVILEGE_NOT_HELD:
        case ERROR_NOT_SUPPORTED:
        case ERROR_FILENAME_EXCED_RANGE:
        case ERROR_NOT_SAME_DEVICE:
        case ERROR_UNABLE_TO_REMOVE_REPLACED:
            return ErrorKind::Refused;
        case ERROR_LOCK_VIOLATION:
        case ERROR_SHARING_VIOLATION:
            return ErrorKind::Busy;
        case ERROR_UNABLE_TO_MOVE_REPLACEMENT:
        case ERROR_UNABLE_TO_MOVE_REPLACEMENT_2:
            return ErrorKind::Displaced;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ErrorKind::NoSpace;
        default:
            return ErrorKind::Other;
        }
    }
    bool keepsNoPermissions(Error) override { return false; }
    // LockFileEx documents no error of its own: a file system without locks
    // (some network redirectors) fails the request as one it does not know.
    bool offersNoLocks(Error error) override
    {
        return error == ERROR_INVALID_FUNCTION || error == ERROR_NOT_SUPPORTED;
    }
    Error diskFull() override { return ERROR_DISK_FULL; }
    Error tooLarge() override { return ERROR_FILE_TOO_LARGE; }
    Error linkLoop() override { return ERROR_CANT_RESOLVE_FILENAME; }
    Error accessDenied() override { return ERROR_ACCESS_DENIED; }

    // The system's own words for an error code, in the user's language.
    QString reason(Error error) override
    {
        wchar_t* text = nullptr;
        const DWORD length =
            FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                nullptr, DWORD(error), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
        QString words =
            length > 0 ? QString::fromWCharArray(text, int(length)).trimmed() : QStringLiteral("erreur %1").arg(error);
        LocalFree(text);
        while (words.endsWith(u'.'))
            words.chop(1);
        return words;
    }
};

} // namespace

FileSystem& platformFileSystem()
{
    static WindowsFileSystem system;
    return system;
}

} // namespace settings_file
