#include "window/window_icon.h"
#include "window/png_picture.h"

#include <QFile>

QIcon windowIconPicture()
{
    // Drawings of the SVG rather than the SVG itself: reading SVG at run time
    // would load the toolkit's SVG library, a good part of the start and half
    // a megabyte, for a picture that never changes.
    if (!QFile::exists(kWindowIconFiles.arg(kWindowIconSizes.front())))
        return {};
    return pngPicture(kWindowIconFiles, kWindowIconSizes);
}
