#include "look/window_icon.h"

#include <QImage>
#include <QPixmap>
#include <QResource>
#include <QSysInfo>

QIcon windowIconPicture()
{
    // Drawings of the SVG rather than the SVG itself, and bare pixels rather
    // than PNG: reading SVG at run time would load the toolkit's SVG library,
    // and decoding PNG files would hold the window back, for a picture that
    // never changes.
    if (QSysInfo::ByteOrder != QSysInfo::LittleEndian)
        return {};
    QIcon icon;
    for (const int size : kWindowIconSizes) {
        const QResource file(kWindowIconFiles.arg(size));
        const QByteArray pixels = file.uncompressedData();
        if (pixels.size() != qsizetype(size) * size * 4)
            return {};
        const QImage picture(
            reinterpret_cast<const uchar*>(pixels.constData()), size, size, QImage::Format_ARGB32_Premultiplied);
        icon.addPixmap(QPixmap::fromImage(picture.copy()));
    }
    return icon;
}
