#include "window/toolkit_pictures.h"

#include <QApplication>
#include <QFile>
#include <QStyle>

namespace {

// QtWidgets carries its standard pictures as resources, each drawn at these
// sizes: 16 pixels and twice that stay crisp at a 2x scale.
const QString kBuiltInPictures = QStringLiteral(":/qt-project.org/styles/commonstyle/images/");
constexpr int kDrawnSizes[] = {16, 32, 128};

// Asking the style for a standard picture first searches the icon theme,
// which reads every index.theme on the system; the built-in files are what
// it falls back to when the theme has nothing.
QIcon builtInPicture(const QString& name, QStyle::StandardPixmap fallback)
{
    const auto path = [&name](int size) { return QStringLiteral("%1%2-%3.png").arg(kBuiltInPictures, name).arg(size); };
    if (!QFile::exists(path(kDrawnSizes[0])))
        return QApplication::style()->standardIcon(fallback);
    QIcon picture;
    // With its size given, each file is read only when drawn at that size.
    for (const int size : kDrawnSizes)
        picture.addFile(path(size), QSize(size, size));
    return picture;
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
