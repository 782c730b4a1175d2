// The pictures of the Fermer and Aide buttons are the toolkit's own built-in
// standard ones, whatever icon theme the desktop has, crisp at 16 pixels and
// at a 2x scale.
#include "look/toolkit_pictures.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

namespace {

QImage drawn(const QIcon& icon, qreal scale)
{
    const QPixmap pixmap = icon.pixmap(QSize(16, 16), scale);
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    image.setDevicePixelRatio(pixmap.devicePixelRatio());
    return image;
}

// An icon theme whose close and help pictures are plain red squares.
bool writeRedTheme(const QString& root)
{
    const QString folder = root + QStringLiteral("/rouge/16x16/actions");
    if (!QDir().mkpath(folder))
        return false;
    QFile index(root + QStringLiteral("/rouge/index.theme"));
    if (!index.open(QIODevice::WriteOnly))
        return false;
    index.write("[Icon Theme]\nName=rouge\nDirectories=16x16/actions\n\n"
                "[16x16/actions]\nSize=16\nType=Fixed\n");
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    return red.save(folder + QStringLiteral("/window-close.png"))
        && red.save(folder + QStringLiteral("/help-contents.png"));
}

} // namespace

class PicturesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The style's pictures with no icon theme to search: its built-in ones.
        QIcon::setThemeSearchPaths({});
        QIcon::setThemeName(QString());
        builtInClose_ = qApp->style()->standardIcon(QStyle::SP_DialogCloseButton);
        builtInHelp_ = qApp->style()->standardIcon(QStyle::SP_DialogHelpButton);
        QVERIFY(writeRedTheme(themes_.path()));
        QIcon::setThemeSearchPaths({themes_.path()});
        QIcon::setThemeName(QStringLiteral("rouge"));
        // The style itself now takes the theme's.
        QCOMPARE(drawn(qApp->style()->standardIcon(QStyle::SP_DialogCloseButton), 1).pixel(8, 8), qRgb(255, 0, 0));
    }

    void builtInWhateverTheTheme_data();
    void builtInWhateverTheTheme();

private:
    QTemporaryDir themes_;
    QIcon builtInClose_;
    QIcon builtInHelp_;
};

void PicturesTest::builtInWhateverTheTheme_data()
{
    QTest::addColumn<bool>("fermer");
    QTest::addColumn<qreal>("scale");
    QTest::newRow("Fermer at 16 px") << true << 1.0;
    QTest::newRow("Fermer at 2x") << true << 2.0;
    QTest::newRow("Aide at 16 px") << false << 1.0;
    QTest::newRow("Aide at 2x") << false << 2.0;
}

void PicturesTest::builtInWhateverTheTheme()
{
    QFETCH(bool, fermer);
    QFETCH(qreal, scale);
    const QImage shown = drawn(fermer ? closePicture() : helpPicture(), scale);
    const QImage builtIn = drawn(fermer ? builtInClose_ : builtInHelp_, scale);
    // Drawn from a picture of the full size, not blown up from 16 pixels.
    QCOMPARE(shown.size(), QSize(16, 16) * scale);
    QCOMPARE(shown.devicePixelRatio(), scale);
    QCOMPARE(shown, builtIn);
    if (scale > 1)
        QVERIFY(shown != drawn(fermer ? builtInClose_ : builtInHelp_, 1).scaled(shown.size()));
}

QTEST_MAIN(PicturesTest)
#include "tst_pictures.moc"
