/*
 * Converts between the file's bytes and its lines, and wraps read and save for callers that want
 * an exception. Splitting takes three kinds of break but joining writes only CR LF, so a round
 * trip can change the bytes. Lines are written through writeBytes, which reads the file first
 * because save needs a Found.
 */
#include "settings_file/settings_file.h"

#include <QDir>

#include <stdexcept>

namespace settings_file {

QStringList splitLines(const QByteArray& bytes)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n')
            continue;
        lines << QString::fromUtf8(bytes.mid(start, i - start));
        // The LF of a pair is skipped, or it would end a second, empty line: "a\r\n\nb" gives "a",
        // "" and "b".
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    // After a final break start equals the size, so nothing is added; empty input gives no lines.
    if (start < bytes.size())
        lines << QString::fromUtf8(bytes.mid(start));
    return lines;
}

QByteArray contentOf(const QStringList& lines)
{
    QByteArray content;
    for (const QString& line : lines)
        content += line.toUtf8() + "\r\n";
    return content;
}

QString asOneLine(QString text)
{
    // Pairs go first, so that CR LF becomes one blank and not two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

QString shownName(const QString& path)
{
    QString shown = QDir::toNativeSeparators(path);
    for (qsizetype i = 0; i < shown.size(); ++i) {
        // Steps over the low half of a valid pair, which the next test would otherwise replace.
        if (shown[i].isHighSurrogate() && i + 1 < shown.size() && shown[i + 1].isLowSurrogate())
            ++i;
        else if (shown[i].isSurrogate())
            shown[i] = QChar::ReplacementCharacter;
    }
    return shown;
}

void writeBytes(const QString& path, const QByteArray& content)
{
    // As a program that restored in full what it read: nothing kept, unless
    // another program changes the file meanwhile.
    Found found = read(path);
    found.restored = true;
    if (const Failure failure = save(path, content, found))
        throw SaveFailure(*failure);
}

void writeLines(const QString& path, const QStringList& lines)
{
    writeBytes(path, contentOf(lines));
}

} // namespace settings_file
