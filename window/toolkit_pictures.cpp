#include "window/toolkit_pictures.h"

#include <QApplication>
#include <QFile>
#include <QIconEngine>
#include <QImageReader>
#include <QPixmap>
#include <QStyle>

#include <algorithm>
#include <iterator>
#include <limits>
#include <utility>

namespace {

// QtWidgets carries its standard pictures as resources, each drawn at these
// sizes: 16 pixels and twice that stay crisp at a 2x scale.
const QString kBuiltInPictures = QStringLiteral(":/qt-project.org/styles/commonstyle/images/");
constexpr int kDrawnSizes[] = {16, 32, 128};

QString pictureFile(const QString& name, int size)
{
    return QStringLiteral("%1%2-%3.png").arg(kBuiltInPictures, name).arg(size);
}

// A built-in picture whose files are read when it is first drawn, and only
// those needed at that size: QIcon reads and decodes every file as soon as it
// is added, and the window need not wait for that before it is shown. The
// picture is drawn by a plain QIcon of the files read, exactly as the style
// would draw its own.
class BuiltInPicture : public QIconEngine {
public:
    explicit BuiltInPicture(QString name)
        : name_(std::move(name))
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        picture(kAll).paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return picture(extent(size)).pixmap(size, 1.0, mode, state);
    }
    // The size comes in device pixels, already multiplied by the scale.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal /*scale*/) override
    {
        return picture(extent(size)).pixmap(size, 1.0, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return picture(extent(size)).actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return picture(kAll).availableSizes(mode, state);
    }
    bool isNull() override { return false; }
    QIconEngine* clone() const override { return new BuiltInPicture(*this); }

private:
    static constexpr int kAll = std::numeric_limits<int>::max();

    static int extent(const QSize& size) { return std::max(size.width(), size.height()); }

    // The picture with its files read up to the first one at least as large
    // as the size asked for: from those the icon picks the same file as from
    // all of them, and the larger ones are seldom drawn.
    const QIcon& picture(int upTo)
    {
        while (read_ < std::size(kDrawnSizes) && (read_ == 0 || kDrawnSizes[read_ - 1] < upTo)) {
            // Known to be PNG: a reader left to find out loads every image
            // plugin to ask it.
            QImageReader reader(pictureFile(name_, kDrawnSizes[read_]), "png");
            reader.setAutoDetectImageFormat(false);
            picture_.addPixmap(QPixmap::fromImage(reader.read()));
            ++read_;
        }
        return picture_;
    }

    QString name_;
    QIcon picture_;
    std::size_t read_ = 0;
};

// Asking the style for a standard picture first searches the icon theme,
// which reads every index.theme on the system; the built-in files are what
// it falls back to when the theme has nothing.
QIcon builtInPicture(const QString& name, QStyle::StandardPixmap fallback)
{
    if (!QFile::exists(pictureFile(name, kDrawnSizes[0])))
        return QApplication::style()->standardIcon(fallback);
    return QIcon(new BuiltInPicture(name));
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
