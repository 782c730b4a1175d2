#include "look/toolkit_pictures.h"
#include "look/png_picture.h"

#include <QApplication>
#include <QFile>
#include <QStyle>

namespace {

// QtWidgets carries its standard pictures as resources, each drawn at these
// sizes: 16 pixels and twice that stay crisp at a 2x scale.
const QString kBuiltInPictures = QStringLiteral(":/qt-project.org/styles/commonstyle/images/%1-%2.png");
const std::vector<int> kDrawnSizes{16, 32, 128};

// Asking the style for a standard picture first searches the icon theme,
// which reads every index.theme on the system; the built-in files are what
// it falls back to when the theme has nothing.
QIcon builtInPicture(const QString& name, QStyle::StandardPixmap fallback)
{
    const QString files = kBuiltInPictures.arg(name, QStringLiteral("%1"));
    if (!QFile::exists(files.arg(kDrawnSizes.front())))
        return QApplication::style()->standardIcon(fallback);
    return pngPicture(files, kDrawnSizes);
}

} // namespace

QIcon closePicture()
{
    return builtInPicture(QStringLiteral("standardbutton-close"), QStyle::SP_DialogCloseButton);
}

QIcon helpPicture()
{
    return builtInPicture(QStringLiteral("standardbutton-help"), QStyle::SP_DialogHelpButton);
}
