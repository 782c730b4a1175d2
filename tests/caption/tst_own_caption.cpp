// The window's own title strip, offscreen: the room it makes above the
// controls or in a message box's layout, the title, the close box that
// closes through the closing sequence and is drawn sharp at scale 2, and the
// keyboard left as it was.
#include "caption/own_caption.h"
#include "tests/support/locale.h"
#include "tests/support/shown.h"
#include "tests/support/working_folder.h"
#include "window/base.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTimer>

#include <map>
#include <memory>

namespace {

// A fixed-size window with controls placed by hand, one of them hidden, and a
// dialog of its own, which is a window apart.
class PlainWindow : public QWidget {
public:
    PlainWindow()
    {
        setWindowTitle(QStringLiteral("Fenêtre simple"));
        setFixedSize(680, 348);
        (new QGroupBox(QStringLiteral("Groupe"), this))->setGeometry(10, 8, 318, 326);
        (new QPushButton(QStringLiteral("OK"), this))->setGeometry(591, 310, 75, 26);
        auto* hidden = new QPushButton(QStringLiteral("Caché"), this);
        hidden->setGeometry(0, 0, 50, 20);
        hidden->hide();
        (new QDialog(this))->setGeometry(100, 100, 200, 100);
    }

    int closeEvents = 0;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        ++closeEvents;
        event->accept();
    }
};

std::unique_ptr<QWidget> makeWindow(bool tbase)
{
    if (tbase)
        return std::make_unique<TBase>();
    return std::make_unique<PlainWindow>();
}

void windowKinds()
{
    QTest::addColumn<bool>("tbase");
    QTest::newRow("controls placed by hand") << false;
    QTest::newRow("TBase") << true;
}

// The focused control's name: its own, or that of the control it is part of
// (an editable choice box's line, a radio group's button).
QString focusedName()
{
    for (QWidget* widget = QApplication::focusWidget(); widget; widget = widget->parentWidget())
        if (!widget->objectName().isEmpty())
            return widget->objectName();
    return QStringLiteral("(none)");
}

// What a button paints on a background of a colour no style uses.
struct Drawing {
    int colours = 0; // distinct colours of the image, the background's included
    QRect ink;       // around whatever is not background, in device pixels
};

Drawing drawn(QWidget* button, int devicePixelRatio)
{
    QImage image(button->size() * devicePixelRatio, QImage::Format_ARGB32);
    image.setDevicePixelRatio(devicePixelRatio);
    const QRgb background = qRgb(255, 0, 255);
    image.fill(background);
    button->render(&image);
    QSet<QRgb> colours;
    Drawing drawing;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            colours.insert(image.pixel(x, y));
            if (image.pixel(x, y) != background)
                drawing.ink |= QRect(x, y, 1, 1);
        }
    drawing.colours = int(colours.size());
    return drawing;
}

// Where the focus starts and where Tab takes it, twice round.
QStringList tabStops(TBase& window)
{
    if (!showAndWaitActive(window))
        return {QStringLiteral("(never active)")};
    QStringList stops{focusedName()};
    for (int i = 0; i < 50; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        stops << focusedName();
    }
    return stops;
}

} // namespace

class OwnCaptionTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { pinLocale(); }
    void init()
    {
        directory_ = std::make_unique<InTemporaryDirectory>();
        QVERIFY(directory_->isValid());
    }
    void cleanup() { directory_.reset(); }

    void makesRoomAboveTheControls_data();
    void makesRoomAboveTheControls();
    void showsTheTitleAndOnlyACloseBox_data();
    void showsTheTitleAndOnlyACloseBox();
    void closeBoxRunsTheClosingSequence_data();
    void closeBoxRunsTheClosingSequence();
    void keyboardAsWithoutTheStrip();
    void doubleClickLeavesTheWindowAsItIs();
    void onlyWhereTheToolkitDrawsTheTitleBar();
    void messageBoxMakesRoomInItsLayout();
    void closeBoxOfAMessageBoxGoesOn();
    void closeBoxSharpAtScaleTwo();

private:
    std::unique_ptr<InTemporaryDirectory> directory_;
};

void OwnCaptionTest::makesRoomAboveTheControls_data()
{
    windowKinds();
}

void OwnCaptionTest::makesRoomAboveTheControls()
{
    QFETCH(bool, tbase);
    const auto window = makeWindow(tbase);
    const Qt::WindowType type = window->windowType();
    std::map<QWidget*, QRect> before;
    for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        before[child] = child->geometry();

    const QWidget* strip = addOwnCaption(window.get());
    const int height = strip->height();
    QVERIFY(height > 0);
    QVERIFY(window->windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(window->windowType(), type);
    QCOMPARE(window->minimumSize(), QSize(680, 348 + height));
    QCOMPARE(window->maximumSize(), QSize(680, 348 + height));
    QCOMPARE(strip->geometry(), QRect(0, 0, 680, height));
    for (const auto& [child, geometry] : before) {
        // A window of its own is placed on the screen, not in this one.
        const QRect expected = child->isWindow() ? geometry : geometry.translated(0, height);
        QVERIFY2(child->geometry() == expected, qPrintable(child->objectName() + child->metaObject()->className()));
    }
    QVERIFY(showAndWaitExposed(*window));
    QCOMPARE(window->size(), QSize(680, 348 + height));
}

void OwnCaptionTest::showsTheTitleAndOnlyACloseBox_data()
{
    windowKinds();
}

void OwnCaptionTest::showsTheTitleAndOnlyACloseBox()
{
    QFETCH(bool, tbase);
    const auto window = makeWindow(tbase);
    const QWidget* strip = addOwnCaption(window.get());
    const QList<QLabel*> labels = strip->findChildren<QLabel*>();
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels[0]->text(), window->windowTitle());
    window->setWindowTitle(QStringLiteral("Un autre titre"));
    QCOMPARE(labels[0]->text(), QStringLiteral("Un autre titre"));
    // No maximise, no minimise: a close box only.
    const QList<QAbstractButton*> buttons = strip->findChildren<QAbstractButton*>();
    QCOMPARE(buttons.size(), 1);
    QVERIFY(!drawn(buttons[0], 1).ink.isEmpty());
}

void OwnCaptionTest::closeBoxRunsTheClosingSequence_data()
{
    windowKinds();
}

void OwnCaptionTest::closeBoxRunsTheClosingSequence()
{
    QFETCH(bool, tbase);
    const auto window = makeWindow(tbase);
    const QWidget* strip = addOwnCaption(window.get());
    QVERIFY(showAndWaitExposed(*window));
    QVERIFY(!QFile::exists(QStringLiteral("UserCfg.txt")));
    QTest::mouseClick(strip->findChild<QAbstractButton*>(), Qt::LeftButton);
    QVERIFY(!window->isVisible());
    if (tbase) {
        QFile settings(QStringLiteral("UserCfg.txt"));
        QVERIFY(settings.open(QIODevice::ReadOnly));
        QCOMPARE(settings.readAll().count("\r\n"), 11);
    } else {
        QCOMPARE(static_cast<PlainWindow*>(window.get())->closeEvents, 1);
    }
}

void OwnCaptionTest::keyboardAsWithoutTheStrip()
{
    QStringList without;
    {
        TBase window;
        without = tabStops(window);
    }
    TBase window;
    addOwnCaption(&window);
    const QStringList with = tabStops(window);
    QCOMPARE(with.first(), QStringLiteral("Fermer"));
    QCOMPARE(with, without);
}

void OwnCaptionTest::doubleClickLeavesTheWindowAsItIs()
{
    TBase window;
    QWidget* strip = addOwnCaption(&window);
    QVERIFY(showAndWaitActive(window));
    const QRect geometry = window.geometry();
    QTest::mouseDClick(strip, Qt::LeftButton, {}, QPoint(200, strip->height() / 2));
    QCOMPARE(window.windowState(), Qt::WindowNoState);
    QCOMPARE(window.geometry(), geometry);
    QVERIFY(window.isVisible());
}

void OwnCaptionTest::onlyWhereTheToolkitDrawsTheTitleBar()
{
    PlainWindow window;
    const Qt::WindowFlags flags = window.windowFlags();
    addOwnCaptionWhereNeeded(&window);
    QCOMPARE(window.windowFlags(), flags);
    QCOMPARE(window.size(), QSize(680, 348));
    QVERIFY(!window.findChild<QWidget*>(QStringLiteral("ownCaption")));
}

namespace {

// The failed-save box as the window builds it: "Continuer" goes on.
struct SaveFailedBox {
    QMessageBox box{QMessageBox::Critical, QStringLiteral("Profondeur de champ.   Ver 1.6"),
        QStringLiteral("Impossible d'enregistrer « UserCfg.txt » (remplacement) : ce n'est pas un fichier ordinaire"),
        QMessageBox::NoButton};
    QPushButton* goOn = box.addButton(QStringLiteral("Continuer"), QMessageBox::RejectRole);
    QPushButton* quit = box.addButton(QStringLiteral("Quitter"), QMessageBox::DestructiveRole);
    SaveFailedBox() { box.setDefaultButton(goOn); }
};

} // namespace

void OwnCaptionTest::messageBoxMakesRoomInItsLayout()
{
    SaveFailedBox failed;
    QMessageBox& box = failed.box;
    const QWidget* strip = addOwnCaption(&box);
    QVERIFY(box.windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(showAndWaitExposed(box));
    // Across the top, the whole width, and everything else of the box below it.
    QCOMPARE(strip->geometry(), QRect(0, 0, box.width(), strip->height()));
    for (QWidget* child : box.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child != strip && child->isVisible())
            QVERIFY2(child->y() >= strip->height(), qPrintable(child->metaObject()->className()));
    QCOMPARE(strip->findChild<QLabel*>()->text(), box.windowTitle());
    QCOMPARE(box.minimumSize(), box.maximumSize());
    QCOMPARE(box.size(), box.minimumSize());
    // The keyboard starts where it would without the strip.
    QCOMPARE(QApplication::focusWidget(), failed.goOn);
}

void OwnCaptionTest::closeBoxOfAMessageBoxGoesOn()
{
    SaveFailedBox failed;
    const QWidget* strip = addOwnCaption(&failed.box);
    QTimer::singleShot(0, &failed.box, [&] {
        QTest::mouseClick(strip->findChild<QAbstractButton*>(), Qt::LeftButton);
        // Not closed: leave by Quitter, which the test then sees.
        if (failed.box.isVisible())
            failed.quit->click();
    });
    failed.box.exec();
    QCOMPARE(failed.box.clickedButton(), failed.goOn);
}

// At a device pixel ratio of 2 the close box is painted on the device's own
// pixels: its cross spans twice its size in device pixels, in exactly two
// colours (a picture scaled up smoothly would add blurred ones), on a target
// of at least 24 x 24.
void OwnCaptionTest::closeBoxSharpAtScaleTwo()
{
    TBase window;
    QWidget* strip = addOwnCaption(&window);
    QAbstractButton* close = strip->findChild<QAbstractButton*>();
    QVERIFY(showAndWaitExposed(window));

    const Drawing drawing = drawn(close, 2);
    QCOMPARE(drawing.colours, 2);
    QVERIFY2(drawing.ink.width() >= 18 && drawing.ink.height() >= 18,
        qPrintable(
            QStringLiteral("a cross of %1 x %2 device pixels").arg(drawing.ink.width()).arg(drawing.ink.height())));
    QVERIFY2(close->width() >= 24 && close->height() >= 24,
        qPrintable(QStringLiteral("%1 x %2").arg(close->width()).arg(close->height())));
}

QTEST_MAIN(OwnCaptionTest)
#include "tst_own_caption.moc"
