// Draws the shipped SVG icon at the sizes the window carries, as the
// toolkit's SVG icon engine draws it: render_icon SVG FOLDER SIZE...
// (scripts/render-icon runs it; the drawings are kept in data/icons/).
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>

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
        const QString file = folder.filePath(QStringLiteral("profchamp-%1.png").arg(pixels));
        if (pixels <= 0 || !drawing.pixmap(pixels, pixels).save(file, "png")) {
            std::fprintf(stderr, "cannot draw %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
