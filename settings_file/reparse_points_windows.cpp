#include "settings_file/reparse_points_windows.h"


#include <cstring>
#include <vector>
#include <winioctl.h>

namespace settings_file {

namespace {

// REPARSE_DATA_BUFFER's layout (ntifs.h, which user programs do not get):
// the tag, the data's length, then for both kinds the offsets and lengths in
// bytes of the two names within the path buffer; a symbolic link has flags
// before its path buffer, a junction none.
struct ReparseHeader {
    ULONG tag;
    USHORT dataLength;
    USHORT reserved;
    USHORT substituteOffset;
    USHORT substituteLength;
    USHORT printOffset;
    USHORT printLength;
};
constexpr DWORD kSymbolicLinkFlagsSize = sizeof(ULONG);
constexpr ULONG kRelative = 1; // SYMLINK_FLAG_RELATIVE

} // namespace

bool isLink(DWORD reparseTag)
{
    return reparseTag == IO_REPARSE_TAG_SYMLINK || reparseTag == IO_REPARSE_TAG_MOUNT_POINT;
}

DWORD targetOf(const void* data, DWORD size, QString& target)
{
    ReparseHeader header;
    if (size < sizeof header)
        return ERROR_NOT_A_REPARSE_POINT;
    std::memcpy(&header, data, sizeof header);
    if (!isLink(header.tag))
        return ERROR_NOT_A_REPARSE_POINT;
    ULONG flags = 0;
    DWORD names = sizeof header;
    if (header.tag == IO_REPARSE_TAG_SYMLINK) {
        if (size < names + kSymbolicLinkFlagsSize)
            return ERROR_NOT_A_REPARSE_POINT;
        std::memcpy(&flags, static_cast<const char*>(data) + names, sizeof flags);
        names += kSymbolicLinkFlagsSize;
    }
    if (header.substituteLength % sizeof(wchar_t) != 0
        || DWORD(names) + header.substituteOffset + header.substituteLength > size)
        return ERROR_NOT_A_REPARSE_POINT;
    std::wstring name(header.substituteLength / sizeof(wchar_t), L'\0');
    std::memcpy(name.data(), static_cast<const char*>(data) + names + header.substituteOffset, header.substituteLength);
    QString path = QString::fromStdWString(name);
    if ((flags & kRelative) == 0) {
        // The NT name of a DOS one: "\??\C:\..." or "\??\UNC\server\share\...";
        // any other ("\??\Volume{...}\") opens in the "\\?\" namespace.
        static const QString kDos = QStringLiteral("\\??\\");
        if (path.startsWith(kDos)) {
            path = path.mid(kDos.size());
            if (path.startsWith(QLatin1String("UNC\\"), Qt::CaseInsensitive))
                path = QStringLiteral("\\\\") + path.mid(4);
            else if (!(path.size() >= 2 && path[1] == u':'))
                path = QStringLiteral("\\\\?\\") + path;
        }
    }
    // Not QDir::fromNativeSeparators, which drops a leading "\\?\".
    target = path.replace(u'\\', u'/');
    return ERROR_SUCCESS;
}

DWORD readLinkOf(HANDLE link, QString& target)
{
    std::vector<char> buffer(MAXIMUM_REPARSE_DATA_BUFFER_SIZE);
    DWORD got = 0;
    if (!DeviceIoControl(link, FSCTL_GET_REPARSE_POINT, nullptr, 0, buffer.data(), DWORD(buffer.size()), &got, nullptr))
        return GetLastError();
    return targetOf(buffer.data(), got, target);
}

} // namespace settings_file
