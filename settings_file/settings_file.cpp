#include "settings_file/settings_file.h"
#include "settings_file/shared.h"

#include <QDir>
#include <QFileInfo>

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
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < bytes.size())
        lines << QString::fromUtf8(bytes.mid(start));
    return lines;
}

void writeLines(const QString& path, const QStringList& lines)
{
    QByteArray content;
    for (const QString& line : lines)
        content += line.toUtf8() + "\r\n";
    writeBytes(path, content);
}

QString asOneLine(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

bool isRegularFile(const QString& path)
{
    return QFileInfo(path).isFile();
}

void shared::fail(const QString& path, const char* step, const QString& reason)
{
    throw std::runtime_error(QStringLiteral("Impossible d'enregistrer « %1 » (%2) : %3")
                                 .arg(QDir::toNativeSeparators(path), QString::fromUtf8(step), reason)
                                 .toStdString());
}

void shared::failNotRegular(const QString& path, const char* step)
{
    fail(path, step, QStringLiteral("ce n'est pas un fichier ordinaire"));
}

} // namespace settings_file
