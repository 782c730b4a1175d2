// Draws the shipped SVG icon at the sizes the window carries, as the
// toolkit's SVG icon engine draws it: render_icon SVG FOLDER SIZE...
// (scripts/render-icon runs it; the drawings are kept in data/icons/).
// Each drawing is kept as its bare pixels, SIZE x SIZE premultiplied ARGB
// words in little-endian order, the toolkit's own layout in memory on the
// machines we build for: the window takes them as they are, with nothing to
// decode before it is shown.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QtEndian>

#include <cstdio>

int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    if (arguments.size() < 4) {
        std::fprintf(stderr, "usage: render_icon SVG FOLDER SIZE...\n");
        return 2;
    }
    const QIcon drawing(arguments[1]);
    const QDir folder(arguments[2]);
    for (const QString& size : arguments.mid(3)) {
        const int pixels = size.toInt();
        const QString name = folder.filePath(QStringLiteral("profchamp-%1.argb").arg(pixels));
        const QImage image =
            drawing.pixmap(pixels, pixels).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QByteArray bytes;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                char word[4];
                qToLittleEndian<quint32>(reinterpret_cast<const quint32*>(image.constScanLine(y))[x], word);
                bytes.append(word, 4);
            }
        QFile file(name);
        if (pixels <= 0 || image.size() != QSize(pixels, pixels) || !file.open(QIODevice::WriteOnly)
            || file.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "cannot draw %s\n", qPrintable(name));
            return 1;
        }
    }
    return 0;
}
