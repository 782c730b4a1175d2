#include "window/window_icon.h"

#include <QFile>

QIcon windowIconPicture()
{
    if (!QFile::exists(kWindowIconPath))
        return {};
    QIcon icon(kWindowIconPath);
    // Without the SVG icon engine the icon has no picture at any size.
    if (icon.pixmap(16, 16).isNull())
        return {};
    return icon;
}
