/*
 * Turns a text file into a list of lines and a list of lines back into a file. Reading loads the
 * whole content and cuts it at line breaks. Writing builds the content in memory, fills a
 * temporary file beside the target and renames it over the target as the last step. A line break
 * inside an entry would come back as two lines, so such text has to pass through asOneLine before
 * it is written.
 */
#include "window/settings_file.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace settings_file {

std::optional<QStringList> readLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    // readAll returns what it got even when reading stops on an error, so only this check tells a
    // partial content from a whole one.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;

    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // "a\r\nb\n" gives "a" at i = 1, skips the LF and starts again at 3, then gives "b" at i =
        // 4.
        if (bytes[i] != '\r' && bytes[i] != '\n')
            continue;
        lines << QString::fromUtf8(bytes.mid(start, i - start));
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < bytes.size())
        lines << QString::fromUtf8(bytes.mid(start));
    return lines;
}

QString asOneLine(QString text)
{
    // Pairs go first: otherwise CR LF would become two blanks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

namespace {

[[noreturn]] void fail(const QString& path, const char* step, int error)
{
    throw std::runtime_error(QStringLiteral("Impossible d'enregistrer « %1 » (%2) : %3")
                                 .arg(path, QString::fromUtf8(step), QString::fromLocal8Bit(std::strerror(error)))
                                 .toStdString());
}

// write() may take fewer bytes than asked; a short count is not an error by
// itself, but one that makes no progress (disk full, size limit) is.
bool writeAll(int descriptor, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(descriptor, data, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // A count of 0 sets no errno, yet the caller reports errno as the reason.
            if (written == 0)
                errno = ENOSPC;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

} // namespace

void writeLines(const QString& path, const QStringList& lines)
{
    QByteArray content;
    for (const QString& line : lines)
        content += line.toUtf8() + "\r\n";

    const QByteArray target = QFile::encodeName(path);
    QByteArray temporary = target + ".XXXXXX";
    // mkstemp writes the chosen name into temporary, which the later unlink and rename use.
    const int descriptor = ::mkstemp(temporary.data());
    if (descriptor < 0)
        fail(path, "création", errno);

    // The new file gets the old one's permissions, or those of a new file.
    struct stat old;
    if (::stat(target.constData(), &old) == 0) {
        ::fchmod(descriptor, old.st_mode & 07777);
    } else {
        // umask can only be read by setting it, so it is put back at once; a mask of 022 gives
        // 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(descriptor, 0666 & ~mask);
    }

    // Any failure: the new file goes, the old one stays, the error is reported.
    int open = descriptor;
    auto abandon = [&](const char* step) {
        // Saved first, since close and unlink may change errno.
        const int error = errno;
        if (open >= 0)
            ::close(open);
        ::unlink(temporary.constData());
        fail(path, step, error);
    };
    if (!writeAll(descriptor, content))
        abandon("écriture");
    if (::fsync(descriptor) != 0)
        abandon("écriture sur le disque");
    // Marked closed beforehand, so that abandon does not close the descriptor a second time.
    open = -1;
    if (::close(descriptor) != 0)
        abandon("fermeture");
    if (::rename(temporary.constData(), target.constData()) != 0)
        abandon("remplacement");
}

} // namespace settings_file
