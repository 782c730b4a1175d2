#include "look/png_picture.h"

#include <QIconEngine>
#include <QImageReader>
#include <QPixmap>

#include <algorithm>
#include <limits>
#include <utility>

namespace {

// QIcon reads and decodes every file as soon as it is added, and the window
// need not wait for that before it is shown. The picture is drawn by a plain
// QIcon of the files read so far, exactly as one of all the files would be.
class PngPicture : public QIconEngine {
public:
    PngPicture(QString pattern, std::vector<int> sizes)
        : pattern_(std::move(pattern))
        , sizes_(std::move(sizes))
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        picture(kAll).paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    // The size in device pixels. Drawings at a scale are left to the base
    // class, which asks for the device size: the toolkit hands it the size
    // already scaled on some versions, unscaled on others.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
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
    QIconEngine* clone() const override { return new PngPicture(*this); }

private:
    static constexpr int kAll = std::numeric_limits<int>::max();

    static int extent(const QSize& size) { return std::max(size.width(), size.height()); }

    // The picture with its files read up to the first one at least as large
    // as the size asked for: from those the icon picks the same file as from
    // all of them, and the larger ones are seldom drawn.
    const QIcon& picture(int upTo)
    {
        while (read_ < sizes_.size() && (read_ == 0 || sizes_[read_ - 1] < upTo)) {
            // Known to be PNG: a reader left to find out loads every image
            // plugin to ask it.
            QImageReader reader(pattern_.arg(sizes_[read_]), "png");
            reader.setAutoDetectImageFormat(false);
            picture_.addPixmap(QPixmap::fromImage(reader.read()));
            ++read_;
        }
        return picture_;
    }

    QString pattern_;
    std::vector<int> sizes_;
    QIcon picture_;
    std::size_t read_ = 0;
};

} // namespace

QIcon pngPicture(const QString& pattern, std::vector<int> sizes)
{
    return QIcon(new PngPicture(pattern, std::move(sizes)));
}
