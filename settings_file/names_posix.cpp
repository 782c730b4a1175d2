/*
 * Carries file names between the kernel's raw bytes and QString without losing a byte, and brings
 * a path too long for one system call within reach of the *at calls. Decoding accepts strict UTF-8
 * and turns a byte that fits none into a lone surrogate, which encoding turns back. A path is
 * encoded first; while it is too long, its leading folders are opened, each from the one before.
 * The last descriptor stays open until the object is destroyed, so what it hands out is good only
 * until then.
 */
#include "settings_file/names_posix.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <unistd.h>

namespace settings_file {

namespace {

constexpr char16_t kEscapedByte = 0xDC00; // + the byte
constexpr char32_t kLastCodePoint = 0x10FFFF;

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The character of a valid UTF-8 sequence at `at` and its length; 0 where the
// bytes there are no such sequence (cut short, overlong, a surrogate, beyond
// U+10FFFF).
int validSequence(const QByteArray& bytes, qsizetype at, char32_t& character)
{
    const auto lead = static_cast<unsigned char>(bytes[at]);
    int length = 0;
    // The least value that needs this length: C0 AF would give 0x2F, below 0x80, and is refused as
    // overlong.
    char32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        character = lead & 0x1F;
        smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        character = lead & 0x0F;
        smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        character = lead & 0x07;
        smallest = 0x10000;
    } else {
        return 0;
    }
    if (at + length > bytes.size())
        return 0;
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(bytes[at + i]);
        if (!isContinuation(next))
            return 0;
        character = (character << 6) | (next & 0x3F);
    }
    // Surrogates must fail here: ED B2 80 would decode to U+DC80, which already stands for the
    // single byte 0x80.
    if (character < smallest || character > kLastCodePoint || (character >= 0xD800 && character <= 0xDFFF))
        return 0;
    return length;
}

void appendUtf8(QByteArray& bytes, char32_t character)
{
    if (character < 0x80) {
        bytes += char(character);
    } else if (character < 0x800) {
        bytes += char(0xC0 | (character >> 6));
        bytes += char(0x80 | (character & 0x3F));
    } else if (character < 0x10000) {
        bytes += char(0xE0 | (character >> 12));
        bytes += char(0x80 | ((character >> 6) & 0x3F));
        bytes += char(0x80 | (character & 0x3F));
    } else {
        bytes += char(0xF0 | (character >> 18));
        bytes += char(0x80 | ((character >> 12) & 0x3F));
        bytes += char(0x80 | ((character >> 6) & 0x3F));
        bytes += char(0x80 | (character & 0x3F));
    }
}

// Room left in a name of PATH_MAX bytes for /proc/self/fd/N/ before it.
constexpr qsizetype kLongestPiece = PATH_MAX - 64;

#if defined(O_PATH)
// O_PATH asks no read permission on the folder, only the right to pass through.
constexpr int kFolderOnTheWay = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
constexpr int kFolderOnTheWay = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

} // namespace

QString nameFromBytes(const QByteArray& bytes)
{
    QString name;
    name.reserve(bytes.size());
    for (qsizetype at = 0; at < bytes.size();) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        char32_t character = byte;
        const int length = byte < 0x80 ? 1 : validSequence(bytes, at, character);
        if (length == 0) {
            // Only this byte is consumed, since the next may begin a valid sequence.
            name += QChar(char16_t(kEscapedByte + byte));
            ++at;
            continue;
        }
        const char32_t one[] = {character};
        name += QString::fromUcs4(one, 1);
        at += length;
    }
    return name;
}

QByteArray bytesOfName(const QString& name)
{
    QByteArray bytes;
    bytes.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t unit = name[i].unicode();
        // Pairs go first, or their low half could pass for an escaped byte. nameFromBytes never
        // leaves a high surrogate alone before one.
        if (QChar::isHighSurrogate(unit) && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            appendUtf8(bytes, QChar::surrogateToUcs4(unit, name[i + 1].unicode()));
            ++i;
        } else if (unit >= kEscapedByte + 0x80 && unit <= kEscapedByte + 0xFF) {
            bytes += char(unit - kEscapedByte);
        } else {
            appendUtf8(bytes, unit);
        }
    }
    return bytes;
}

FolderAndName::FolderAndName(const QString& path)
    : folder_(AT_FDCWD)
    , name_(bytesOfName(path))
{
    while (name_.size() > kLongestPiece) {
        // Cut at the last slash that leaves a piece a call takes.
        const qsizetype cut = name_.lastIndexOf('/', kLongestPiece);
        if (cut < 0) {
            error_ = ENAMETOOLONG;
            return;
        }
        // A cut at 0 is the root's own slash; left(0) would be an empty name.
        const QByteArray piece = cut == 0 ? QByteArray("/") : name_.left(cut);
        int next = -1;
        do
            next = ::openat(folder_, piece.constData(), kFolderOnTheWay);
        while (next < 0 && errno == EINTR);
        if (next < 0) {
            error_ = errno;
            return;
        }
        // Closed only now, because openat started from it. After a failure the destructor closes
        // it instead.
        if (folder_ != AT_FDCWD)
            ::close(folder_);
        folder_ = next;
        name_.remove(0, cut + 1);
        // With "a//b" a slash would remain in front, and openat would then ignore the folder and
        // start at the root.
        while (name_.startsWith('/'))
            name_.remove(0, 1);
        if (name_.isEmpty())
            name_ = ".";
    }
}

FolderAndName::~FolderAndName()
{
    if (folder_ != AT_FDCWD)
        ::close(folder_);
}

QByteArray FolderAndName::whole() const
{
    // Folder 7 and "a/b" give "/proc/self/fd/7/a/b".
    if (folder_ == AT_FDCWD)
        return name_;
    return "/proc/self/fd/" + QByteArray::number(folder_) + '/' + name_;
}

} // namespace settings_file
