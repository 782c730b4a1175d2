// How the window looks on any desktop: its own icon, its own colours with
// readable texts whatever the desktop's palette, whole entries in the
// closed lists, and a keyboard focus that shows on every control.
#include "look/window_icon.h"
#include "tests/support/controls.h"
#include "tests/support/locale.h"
#include "tests/support/shown.h"
#include "tests/support/working_folder.h"
#include "window/base.h"

#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QStyleOptionComboBox>
#include <QTest>

#include <cmath>
#include <cstdlib>

namespace {

// WCAG relative luminance and contrast ratio.
double luminance(const QColor& colour)
{
    const auto linear = [](double channel) {
        return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A desktop's dark theme, set for the whole application.
QPalette darkPalette()
{
    QPalette dark;
    const QColor face(53, 53, 53);
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const QColor text = group == QPalette::Disabled ? QColor(127, 127, 127) : QColor(Qt::white);
        dark.setColor(group, QPalette::Window, face);
        dark.setColor(group, QPalette::Button, face);
        dark.setColor(group, QPalette::Base, QColor(35, 35, 35));
        dark.setColor(group, QPalette::AlternateBase, face);
        dark.setColor(group, QPalette::WindowText, text);
        dark.setColor(group, QPalette::Text, text);
        dark.setColor(group, QPalette::ButtonText, text);
        dark.setColor(group, QPalette::Light, QColor(90, 90, 90));
        dark.setColor(group, QPalette::Midlight, QColor(70, 70, 70));
        dark.setColor(group, QPalette::Mid, QColor(40, 40, 40));
        dark.setColor(group, QPalette::Dark, QColor(30, 30, 30));
        dark.setColor(group, QPalette::Shadow, Qt::black);
        dark.setColor(group, QPalette::Highlight, QColor(42, 130, 218));
        dark.setColor(group, QPalette::HighlightedText, Qt::black);
    }
    return dark;
}

// What lies behind a control's text, as it paints it: input boxes and buttons
// fill their own background, a group box fills the room of its caption, and
// anything else shows the first parent that fills its background.
QColor background(const QWidget* control, QPalette::ColorGroup group)
{
    if (qobject_cast<const QLineEdit*>(control))
        return control->palette().color(group, QPalette::Base);
    if (qobject_cast<const QPushButton*>(control))
        return control->palette().color(group, QPalette::Button);
    if (qobject_cast<const QGroupBox*>(control))
        return control->palette().color(group, QPalette::Window);
    const QWidget* filled = control;
    while (!filled->autoFillBackground() && !filled->isWindow())
        filled = filled->parentWidget();
    return filled->palette().color(group, filled->backgroundRole());
}

QString textOf(const QWidget* control)
{
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    if (const auto* group = qobject_cast<const QGroupBox*>(control))
        return group->title();
    if (qobject_cast<const QLineEdit*>(control))
        return control->accessibleName().isEmpty() ? control->parentWidget()->accessibleName()
                                                   : control->accessibleName();
    return {};
}

#ifndef Q_OS_WIN
// Two drawings of the same picture: the same, but for the smoothing of its
// edges, which differs from one version of the toolkit to the next (Qt 6.8
// against the 6.4 the pictures were drawn with: up to 31 of 255 on a few edge
// pixels, 0.3 on average). A changed colour or shape is far beyond either bound.
bool alike(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return false;
    const QImage x = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    long total = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int column = 0; column < x.width(); ++column) {
            const QRgb p = x.pixel(column, row);
            const QRgb q = y.pixel(column, row);
            for (const int difference :
                {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q), qAlpha(p) - qAlpha(q)}) {
                if (std::abs(difference) > 48)
                    return false;
                total += std::abs(difference);
            }
        }
    return total <= 4L * x.width() * x.height(); // at most 1 on average
}
#endif

// The keyboard focus as drawn: the pixels that the focus changes by at least
// 3:1 (so that it shows at all), and the least contrast between one of them
// and a neighbour that is not one of them (so that it shows against what lies
// beside it). Inside a box's frame the focus brings the text cursor, which is
// no focus ring: no pixel there counts as one, though they count as neighbours.
struct FocusIndicator {
    QList<QPoint> pixels;
    double leastContrast = 0;
    QColor leastInside, leastBeside;
};

FocusIndicator focusIndicator(const QImage& unfocused, const QImage& focused, const QRect& text)
{
    FocusIndicator indicator;
    const QRect area = focused.rect();
    QSet<QPair<int, int>> inIndicator;
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x)
            if (!text.contains(x, y) && contrast(focused.pixelColor(x, y), unfocused.pixelColor(x, y)) >= 3.0) {
                indicator.pixels << QPoint(x, y);
                inIndicator.insert({x, y});
            }
    indicator.leastContrast = 21;
    for (const QPoint pixel : std::as_const(indicator.pixels))
        for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
            const QPoint beside = pixel + step;
            if (!area.contains(beside) || inIndicator.contains({beside.x(), beside.y()}))
                continue;
            const double ratio = contrast(focused.pixelColor(pixel), focused.pixelColor(beside));
            if (ratio < indicator.leastContrast) {
                indicator.leastContrast = ratio;
                indicator.leastInside = focused.pixelColor(pixel);
                indicator.leastBeside = focused.pixelColor(beside);
            }
        }
    return indicator;
}

// Whether the pixels close around the middle of their bounds: some on its
// left, right, above and below.
bool enclose(const QList<QPoint>& pixels)
{
    QRect bounds;
    for (const QPoint pixel : pixels)
        bounds |= QRect(pixel, QSize(1, 1));
    const QPoint centre = bounds.center();
    bool left = false, right = false, above = false, below = false;
    for (const QPoint pixel : pixels) {
        if (std::abs(pixel.y() - centre.y()) <= 1) {
            left = left || pixel.x() < centre.x();
            right = right || pixel.x() > centre.x();
        }
        if (std::abs(pixel.x() - centre.x()) <= 1) {
            above = above || pixel.y() < centre.y();
            below = below || pixel.y() > centre.y();
        }
    }
    return left && right && above && below;
}

} // namespace

class LookTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        pinLocale();
        desktopPalette_ = QApplication::palette();
    }
    void cleanup() { QApplication::setPalette(desktopPalette_); }

    void iconIsTheShippedPicture();
    void withoutTheIconTheWindowStillOpens();
    void designedColoursWhateverTheDesktop_data();
    void designedColoursWhateverTheDesktop();
    void closedListsShowWholeEntries_data();
    void closedListsShowWholeEntries();
    void focusRingStandsOut_data();
    void focusRingStandsOut();

private:
    QPalette desktopPalette_;
};

void LookTest::iconIsTheShippedPicture()
{
    InTemporaryDirectory directory;
    TBase w;
    const QIcon icon = w.windowIcon();
    QVERIFY(!icon.isNull());
    QVERIFY(icon.cacheKey() != QApplication::windowIcon().cacheKey());

    // Each picture it carries is the shipped SVG as the toolkit draws it (the
    // static Windows toolkit has no SVG module to draw it with: there, the
    // sizes and the places below only).
#ifndef Q_OS_WIN
    const QIcon shipped(QStringLiteral(PROFCHAMP_ICON_FILE));
    QVERIFY(!shipped.pixmap(16, 16).isNull()); // the SVG icon engine is there
#endif
    for (const int size : kWindowIconSizes) {
        const QImage picture = icon.pixmap(size, size).toImage();
        QCOMPARE(picture.size(), QSize(size, size));
#ifndef Q_OS_WIN
        QVERIFY2(alike(picture, shipped.pixmap(size, size).toImage()), qPrintable(QString::number(size)));
#endif
    }
    // A few places of the 64-pixel picture: the dark and light blues of the
    // face, the green zone of sharpness and the lens.
    const QImage picture = icon.pixmap(64, 64).toImage();
    QCOMPARE(picture.pixelColor(30, 56), QColor(0x2b, 0x4f, 0xa8));
    QCOMPARE(picture.pixelColor(30, 10), QColor(0x3a, 0x63, 0xc4));
    QCOMPARE(picture.pixelColor(43, 30), QColor(0x8f, 0xe0, 0x8f));
    QCOMPARE(picture.pixelColor(19, 32), QColor(0x6f, 0x8f, 0xd8));
}

void LookTest::withoutTheIconTheWindowStillOpens()
{
    // As built from the window's sources alone, without the compiled-in icon.
    Q_CLEANUP_RESOURCE(window_icon);
    {
        InTemporaryDirectory directory;
        TBase w;
        QVERIFY(showAndWaitExposed(w));
        QCOMPARE(w.windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
        QVERIFY(!w.HyperFoc->text().isEmpty());
    }
    Q_INIT_RESOURCE(window_icon);
}

void LookTest::designedColoursWhateverTheDesktop_data()
{
    QTest::addColumn<bool>("darkAtStart");
    QTest::addColumn<bool>("darkWhileOpen");
    QTest::newRow("desktop's default palette") << false << false;
    QTest::newRow("dark palette") << true << false;
    QTest::newRow("dark theme chosen while the window is open") << false << true;
}

void LookTest::designedColoursWhateverTheDesktop()
{
    QFETCH(bool, darkAtStart);
    QFETCH(bool, darkWhileOpen);
    if (darkAtStart)
        QApplication::setPalette(darkPalette());
    InTemporaryDirectory directory;
    TBase w;
    if (darkWhileOpen)
        QApplication::setPalette(darkPalette());
    QVERIFY(showAndWaitExposed(w));

    // Every text, enabled or disabled, stands out from what is behind it.
    int texts = 0;
    for (const QWidget* control : w.findChildren<QWidget*>()) {
        const QString text = textOf(control);
        if (text.trimmed().isEmpty())
            continue;
        ++texts;
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            const double least = group == QPalette::Disabled ? 3.0 : 4.5;
            const QColor ink = control->palette().color(group, control->foregroundRole());
            const double ratio = contrast(ink, background(control, group));
            QVERIFY2(ratio >= least,
                qPrintable(QStringLiteral("\"%1\" (group %2): %3:1").arg(text).arg(group).arg(ratio, 0, 'f', 2)));
        }
    }
    // Labels, captions, radio entries, buttons, inputs and results were all seen.
    QVERIFY(texts >= 40);

    // The designed backgrounds, as painted.
    const QColor face(240, 240, 240);
    QCOMPARE(w.palette().color(QPalette::Window), face);
    QCOMPARE(w.grab().toImage().pixelColor(5, 340), face);
    QCOMPARE(w.Distance->palette().color(QPalette::Base), QColor(Qt::white));
    QCOMPARE(w.Format->lineEdit()->palette().color(QPalette::Base), QColor(Qt::white));
    for (TEdit* box : w.resultBoxes())
        QCOMPARE(box->palette().color(QPalette::Base), clCream);
}

void LookTest::closedListsShowWholeEntries_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("entry");
    InTemporaryDirectory directory;
    TBase w;
    for (const QString name : {"Format", "Focale", "Ouverture"}) {
        const auto* box = control<TComboBox>(w, name);
        for (int i = 0; i < box->count(); ++i)
            QTest::addRow("%s %s", qPrintable(name), qPrintable(box->itemText(i))) << name << i;
    }
}

void LookTest::closedListsShowWholeEntries()
{
    QFETCH(QString, list);
    QFETCH(int, entry);
    InTemporaryDirectory directory;
    TBase w;
    QVERIFY(showAndWaitExposed(w));
    auto* box = control<TComboBox>(w, list);
    QVERIFY(box);
    box->select(entry);

    // The designed size and the window's font stay.
    QCOMPARE(box->size(), list == "Format" ? QSize(131, 23) : QSize(130, 23));
    QCOMPARE(box->font(), w.font());

    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = true;
    option.frame = box->hasFrame();
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
    QCOMPARE(box->lineEdit()->geometry(), field);
    // The line edit keeps 2 pixels on each side of its text.
    const int textWidth = QFontMetrics(w.font()).horizontalAdvance(box->itemText(entry));
    QVERIFY2(field.width() - 2 * 2 >= textWidth,
        qPrintable(QStringLiteral("text area %1, text %2").arg(field.width() - 4).arg(textWidth)));
    // The arrow keeps room to be seen and clicked, inside the box.
    const QRect arrow = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, box);
    QVERIFY(arrow.width() >= 10);
    QVERIFY(box->rect().contains(arrow));
    QVERIFY(!arrow.intersects(field));
}

void LookTest::focusRingStandsOut_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("distance"); // "dix" fails the distance results: orange boxes
    const auto row = [](const char* name, const char* control, const char* distance) {
        QTest::newRow(name) << QString::fromLatin1(control) << QString::fromLatin1(distance);
    };
    row("button on the grey face", "Fermer", "10");
    row("radio entry", "CalculCoC[1]", "10");
    row("white input box", "Distance", "10");
    row("list", "Format", "10");
    row("cream result box", "HyperFoc", "10");
    row("orange result box", "DistMin", "dix");
}

void LookTest::focusRingStandsOut()
{
    QFETCH(QString, control);
    QFETCH(QString, distance);
    InTemporaryDirectory directory;
    TBase w;
    w.Distance->setText(distance);
    QWidget* target = control.startsWith(QStringLiteral("CalculCoC")) ? w.CalculCoC->button(control.mid(10, 1).toInt())
                                                                      : ::control(w, control);
    QVERIFY(target);
    QVERIFY(showAndWaitActive(w));

    // The control and a few pixels around it, with the focus or not (then on a
    // button far away), as drawn once the keyboard has been used; but without
    // the selection of the whole text that Tab brings to a box, which is no
    // focus ring.
    const QRect area(target->mapTo(&w, QPoint(-3, -3)), target->size() + QSize(6, 6));
    w.setAttribute(Qt::WA_KeyboardFocusChange);
    const auto drawnWithFocusOn = [&](QWidget* focused) {
        focused->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        return w.grab(area).toImage().convertToFormat(QImage::Format_RGB32);
    };
    const QImage unfocused = drawnWithFocusOn(w.Aide);
    const QImage focused = drawnWithFocusOn(target);
    QVERIFY(QApplication::focusWidget() == target || QApplication::focusWidget()->parentWidget() == target);
    if (distance == "dix")
        QCOMPARE(focused.pixelColor(area.width() / 2, area.height() / 2), clFailedZone);

    QRect text;
    if (auto* box = qobject_cast<QLineEdit*>(target))
        text = QRect(box->mapTo(&w, QPoint(2, 2)) - area.topLeft(), box->size() - QSize(4, 4));
    else if (auto* list = qobject_cast<QComboBox*>(target))
        text = QRect(list->lineEdit()->mapTo(&w, QPoint(0, 0)) - area.topLeft(), list->lineEdit()->size());
    const FocusIndicator ring = focusIndicator(unfocused, focused, text);
    const QString where = QStringLiteral("%1 pixels, least %2:1 (%3 beside %4)")
                              .arg(ring.pixels.size())
                              .arg(ring.leastContrast, 0, 'f', 2)
                              .arg(ring.leastInside.name(), ring.leastBeside.name());
    qInfo("%s", qPrintable(where));
    QVERIFY2(enclose(ring.pixels), qPrintable(where));
    QVERIFY2(ring.leastContrast >= 3.0, qPrintable(where));
}

QTEST_MAIN(LookTest)
#include "tst_look.moc"
