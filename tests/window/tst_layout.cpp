// What the user sees of the window: its frame, the place, size and caption of
// every control, the lists, colours, pictures, tab order and first focus. The
// places are the layout's own table; what is checked of them is that each
// control stands there, inside its parent, clear of the others but where the
// design lays one over another, with room for its text.
#include "look/toolkit_pictures.h"
#include "tests/support/controls.h"
#include "tests/support/designed_font.h"
#include "tests/support/fresh_window.h"
#include "tests/support/locale.h"
#include "tests/support/shown.h"
#include "tests/support/worked_example.h"
#include "window/base.h"
#include "window/designed_places.h"

#include "optics/catalogues.h"

#include <QFontMetrics>
#include <QImage>
#include <QRadioButton>
#include <QScreen>
#include <QSet>
#include <QStyleOptionButton>
#include <QTest>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Every control of the window: the children that carry their member's name.
QList<QWidget*> namedControls(const TBase& w)
{
    // findChildren() goes through every level of nesting. Inner widgets that the toolkit creates
    // without a name, such as a list's text line, drop out.
    QList<QWidget*> controls = w.findChildren<QWidget*>();
    controls.removeIf([](const QWidget* widget) { return widget->objectName().isEmpty(); });
    return controls;
}

// Radio entries are recognised first and named by their place in the group, the second one as
// "CalculCoC[1]". A widget without a name gives its class and a null pointer gives "none", so a
// failed comparison still has something to print.
QString nameOf(const TBase& w, const QWidget* widget)
{
    if (!widget)
        return QStringLiteral("none");
    for (int i = 0; i < w.CalculCoC->count(); ++i)
        if (widget == w.CalculCoC->button(i))
            return QStringLiteral("CalculCoC[%1]").arg(i);
    return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                          : widget->objectName();
}

// Where a parent's children are placed: the whole window, or a group box
// inside its frame (a 2-pixel frame on the right and at the bottom).
QRect clientArea(const QWidget* parent)
{
    if (!qobject_cast<const QGroupBox*>(parent))
        return parent->rect();
    // Width and height lose both the origin's offset and the 2-pixel frame: with an origin at (2,
    // 16), a group of 304 x 126 keeps a client area of 300 x 108.
    return QRect(kGroupClientOrigin, parent->size() - QSize(kGroupClientOrigin.x() + 2, kGroupClientOrigin.y() + 2));
}

// The controls the design lays over another, the upper one first: their
// places overlap, and the upper one is drawn above.
const std::vector<std::pair<QString, QString>> kDesignedOverlays{
    // Its blue caption hides the radio group's own.
    {"Panel1", "CalculCoC"},
    // The boxes of the imposed circle and of the photosite stand on the
    // lines of their radio entries.
    {"CConf", "CalculCoC"},
    {"TaillePhS", "CalculCoC"},
    {"Panel2", "CalculCoC"},
    {"CoeffPhS", "CalculCoC"},
    // The label's blanks between "L =" and "H =" run under the box.
    {"FrmH", "FrmDiff"},
};

bool designedOverlay(const QString& one, const QString& other)
{
    return std::find_if(kDesignedOverlays.begin(), kDesignedOverlays.end(), [&](const auto& overlay) {
        return (overlay.first == one && overlay.second == other) || (overlay.first == other && overlay.second == one);
    }) != kDesignedOverlays.end();
}

QList<QWidget*> designedControls(const TBase& w)
{
    QList<QWidget*> controls;
    for (const DesignedPlace& entry : kDesignedPlaces)
        controls << control(w, QString::fromLatin1(entry.name.data(), qsizetype(entry.name.size())));
    return controls;
}

// Where a control draws its caption, in its own coordinates, and how wide the
// caption is there, a button's picture included; none for the controls
// without a caption of their own.
struct CaptionRoom {
    QRect room;
    int width;
};

std::optional<CaptionRoom> captionRoom(const QWidget* widget)
{
    const QFontMetrics metrics(widget->font());
    if (auto* label = qobject_cast<const QLabel*>(widget))
        return CaptionRoom{label->contentsRect(), metrics.horizontalAdvance(label->text())};
    QStyleOptionButton option;
    // The style works out the contents rectangle from this option. initFrom() fills in what all
    // widgets share, such as rectangle, state and font, so the text and the icon have to be added
    // for each kind of button.
    option.initFrom(widget);
    if (auto* radio = qobject_cast<const QRadioButton*>(widget)) {
        option.text = radio->text();
        return CaptionRoom{radio->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, radio),
            metrics.horizontalAdvance(radio->text())};
    }
    if (auto* button = qobject_cast<const QPushButton*>(widget)) {
        option.text = button->text();
        option.icon = button->icon();
        option.iconSize = button->iconSize();
        // The picture stands beside the text, so both widths count: a 16-pixel picture with a
        // 50-pixel text needs 66 pixels.
        return CaptionRoom{button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button),
            button->iconSize().width() + metrics.horizontalAdvance(button->text())};
    }
    return std::nullopt;
}

QString captionOf(const QWidget* widget)
{
    if (auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    if (auto* group = qobject_cast<const QGroupBox*>(widget))
        return group->title();
    // An edit's text counts as its caption, so the caption rows can check starting inputs and
    // results too. A list reaches the empty string below, and its selection is not compared there.
    if (auto* edit = qobject_cast<const QLineEdit*>(widget))
        return edit->text();
    return {};
}

} // namespace

// init() opens a fresh window for each test and data row without showing it, which is enough for
// captions, places, palettes and pictures. Tests that depend on the window manager, the focus or
// the layout of the radio entries show it themselves and wait. Where rows stand for controls, the
// row's tag is the control's name, which control() turns back into the widget. Tests that go
// through many controls at once may gather the mismatches in a list and check it at the end, so
// that one run reports them all. Some tests skip when the designed font is missing.
class LayoutTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { pinLocale(); }
    void init() { QVERIFY(w_.open()); }
    void cleanup() { w_.close(); }

    void windowFrame();
    void centredOnScreen();
    void font();
    void parentsAndCaptions_data();
    void parentsAndCaptions();
    void designedPlaces_data();
    void designedPlaces();
    void overlapsOnlyWhereDesigned();
    void textsFit();
    void boxesOnTheirRadioLines_data();
    void boxesOnTheirRadioLines();
    void frmDiffMarksBeforeTheirBoxes();
    void radioEntries();
    void listEntries();
    void colours();
    void pictures();
    void accessibleNames();
    void tabOrder();
    void focusStartsOnFermerAndEnterCloses();
    void escapeDoesNothing();

private:
    // A failed wait is recorded as a failure but returns from this helper alone; the calling test
    // goes on.
    void showActive() { QVERIFY(showAndWaitActive(*w_)); }

    FreshWindow w_;
};

void LayoutTest::windowFrame()
{
    TBase& w = *w_;
    QCOMPARE(w.windowTitle(), QStringLiteral("Profondeur de champ.   Ver 1.6"));
    QCOMPARE(w.size(), QSize(680, 348));
    // Equal minimum and maximum sizes keep the user from resizing the window.
    QCOMPARE(w.minimumSize(), QSize(680, 348));
    QCOMPARE(w.maximumSize(), QSize(680, 348));
    const Qt::WindowFlags flags = w.windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
}

void LayoutTest::centredOnScreen()
{
    showActive();
    const QPoint screenCentre = w_->screen()->availableGeometry().center();
    const QPoint delta = w_->frameGeometry().center() - screenCentre;
    // The tolerance applies to the sum of both offsets: 15 across and 20 down give 35 and pass, 25
    // and 20 give 45 and fail.
    QVERIFY2(delta.manhattanLength() <= 40, qPrintable(QStringLiteral("%1, %2").arg(delta.x()).arg(delta.y())));
}

void LayoutTest::font()
{
    // The answer is the reason as text, empty when the font is there. Its absence is a matter of
    // the machine and not of the window, so the test is skipped rather than failed.
    if (const QString missing = designedFontMissing(); !missing.isEmpty())
        QSKIP(qPrintable(missing));
    TBase& w = *w_;
    for (QWidget* widget : std::initializer_list<QWidget*>{
             &w, w.Fermer, w.GroupBox1, w.Format, w.Distance, w.CalculCoC->button(0), w.Label12, w.Panel1, w.HyperFoc})
        QVERIFY2(designedFontMismatch(widget->font()).isEmpty(),
            qPrintable(widget->objectName() + u' ' + designedFontMismatch(widget->font())));
}

void LayoutTest::parentsAndCaptions_data()
{
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("caption");
    // The row is named after the control, and the test reads that name back to find the widget, so
    // a name must match exactly.
    const auto row = [](const char* name, const char* parent, const QString& caption) {
        QTest::newRow(name) << QString::fromLatin1(parent) << caption;
    };
    row("Fermer", "window", "Fermer");
    row("GroupBox1", "window", " Données de départ ");
    row("GroupBox2", "window", " Données calculées ");
    row("Aide", "window", "Aide");
    row("ValDef", "window", "Valeurs par défaut");

    row("Label1", "GroupBox1", "Format du capteur :");
    // The run of blanks is part of the design: it leaves room for FrmH between the two marks, and
    // frmDiffMarksBeforeTheirBoxes() measures it.
    row("FrmDiff", "GroupBox1", "Autre Format  (mm) :        L =                     H =");
    row("Label2", "GroupBox1", "Longueur focale de l'objectif :");
    row("AutreFoc", "GroupBox1", "Autre focale (mm) :");
    row("Label3", "GroupBox1", "Ouverture sélectionnée :");
    row("Label4", "GroupBox1", "Distance du sujet (mètres) :");
    row("Format", "GroupBox1", "");
    row("Focale", "GroupBox1", "");
    row("Ouverture", "GroupBox1", "");
    row("Distance", "GroupBox1", "10");
    row("FocDiff", "GroupBox1", "");
    row("FrmH", "GroupBox1", "");
    row("FrmV", "GroupBox1", "");
    row("CalculCoC", "GroupBox1", " Cercle de confusion (mm) ");
    row("CConf", "GroupBox1", "");
    row("TaillePhS", "GroupBox1", "");
    row("CoeffPhS", "GroupBox1", "1.5");
    row("Panel2", "GroupBox1", "x");
    row("Panel1", "GroupBox1", "Cercle de confusion (mm)");

    row("Label5", "GroupBox2", "Hyperfocale * :");
    row("Label13", "GroupBox2", "Grandissement :");
    row("Label14", "GroupBox2", "Champ Objet :");
    row("Label15", "GroupBox2", "x");
    row("Label6", "GroupBox2", "Zone de netteté :");
    row("Label7", "GroupBox2", "à");
    row("Label8", "GroupBox2", "Profondeur de champ :");
    row("Label9", "GroupBox2", "Cercle de confusion :");
    row("Label10", "GroupBox2", "Focale équivalente en 24/36 :");
    row("Label11", "GroupBox2", "Vitesse min pour éviter le flou :");
    row("Label12", "GroupBox2", "* plan net le plus proche pour une mise au point à l'infini.");
    // These texts are expected in a window that is open but not yet shown, so the first
    // calculation has to be done by then.
    row("HyperFoc", "GroupBox2", workedExampleText("HyperFoc"));
    row("Gr", "GroupBox2", workedExampleText("Gr"));
    row("ChObjH", "GroupBox2", workedExampleText("ChObjH"));
    row("ChObjV", "GroupBox2", workedExampleText("ChObjV"));
    row("DistMin", "GroupBox2", workedExampleText("DistMin"));
    row("DistMax", "GroupBox2", workedExampleText("DistMax"));
    row("Profchamp", "GroupBox2", workedExampleText("Profchamp"));
    row("CercleConf", "GroupBox2", workedExampleText("CercleConf"));
    row("FocEquival", "GroupBox2", workedExampleText("FocEquival"));
    row("VitesseMin", "GroupBox2", workedExampleText("VitesseMin"));
}

void LayoutTest::parentsAndCaptions()
{
    QFETCH(QString, parent);
    QFETCH(QString, caption);
    TBase& w = *w_;
    QWidget* widget = control(w, QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(widget);
    QWidget* expectedParent = parent == "window" ? static_cast<QWidget*>(&w) : control(w, parent);
    QCOMPARE(widget->parentWidget(), expectedParent);
    QCOMPARE(captionOf(widget), caption);
}

void LayoutTest::designedPlaces_data()
{
    QTest::addColumn<QRect>("designed");
    for (const DesignedPlace& entry : kDesignedPlaces)
        QTest::newRow(std::string(entry.name).c_str()) << entry.place;
}

void LayoutTest::designedPlaces()
{
    QFETCH(QRect, designed);
    QWidget* widget = control(*w_, QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(widget);
    // Places in the table count from the corner of the client area, while geometry() counts from
    // the corner of the parent. With a client area at (2, 16), a designed place at (8, 20) must be
    // found at (10, 36).
    const QRect client = clientArea(widget->parentWidget());
    QCOMPARE(widget->geometry(), designed.translated(client.topLeft()));
    QVERIFY2(client.contains(widget->geometry()),
        qPrintable(QStringLiteral("outside its parent's client area %1, %2, %3 x %4")
                       .arg(client.x())
                       .arg(client.y())
                       .arg(client.width())
                       .arg(client.height())));
}

void LayoutTest::overlapsOnlyWhereDesigned()
{
    const QList<QWidget*> controls = designedControls(*w_);
    // A null entry must stop the test here, before the loops read through it.
    QVERIFY(!controls.contains(nullptr));
    QStringList wrong;
    for (qsizetype i = 0; i < controls.size(); ++i)
        for (qsizetype j = i + 1; j < controls.size(); ++j) {
            const QWidget* one = controls[i];
            const QWidget* other = controls[j];
            // Positions count from the parent, so the rectangles of two controls can be compared
            // only when they share it.
            if (one->parentWidget() != other->parentWidget())
                continue;
            const bool overlap = one->geometry().intersects(other->geometry());
            // The inequality catches both cases: an overlap that is not in the design, and a
            // designed one that does not occur. FrmH over FrmDiff passes because both sides are
            // true.
            if (overlap != designedOverlay(one->objectName(), other->objectName()))
                wrong << QStringLiteral("%1 %2 %3")
                             .arg(one->objectName(), overlap ? "overlaps" : "does not overlap", other->objectName());
        }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(", "))));

    // The upper one of each overlay drawn above, as its parent's later child.
    for (const auto& [upper, lower] : kDesignedOverlays) {
        const QWidget* above = control(*w_, upper);
        const QWidget* below = control(*w_, lower);
        QVERIFY(above && below);
        // Qt paints siblings in the order of this list, the later over the earlier. Creating the
        // controls in another order, or raising one of them, therefore changes what the user sees.
        const QObjectList& siblings = above->parentWidget()->children();
        QVERIFY2(siblings.indexOf(above) > siblings.indexOf(below), qPrintable(upper + " under " + lower));
    }
}

void LayoutTest::textsFit()
{
    // The designed widths hold the texts in the designed font, not in others.
    if (const QString missing = designedFontMissing(); !missing.isEmpty())
        QSKIP(qPrintable(missing));
    TBase& w = *w_;
    QVERIFY(showAndWaitExposed(w)); // the radio entries are laid out when the group gets its size
    QList<QWidget*> controls = designedControls(w);
    QVERIFY(!controls.contains(nullptr));
    for (int i = 0; i < w.CalculCoC->count(); ++i)
        controls << w.CalculCoC->button(i);
    QStringList cut;
    // A control without a caption gives no value and is passed over. A caption may fill its room
    // exactly: 100 in 100 fits, 101 in 100 is listed.
    for (const QWidget* widget : controls)
        if (const std::optional<CaptionRoom> caption = captionRoom(widget);
            caption && caption->width > caption->room.width())
            cut << QStringLiteral("%1: %2 in %3").arg(nameOf(w, widget)).arg(caption->width).arg(caption->room.width());
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(", "))));
}

void LayoutTest::boxesOnTheirRadioLines_data()
{
    QTest::addColumn<int>("entry");
    QTest::newRow("CConf") << 1;
    QTest::newRow("TaillePhS") << 2;
    QTest::newRow("Panel2") << 2;
    QTest::newRow("CoeffPhS") << 2;
}

void LayoutTest::boxesOnTheirRadioLines()
{
    QFETCH(int, entry);
    TBase& w = *w_;
    QVERIFY(showAndWaitExposed(w));
    const QWidget* box = control(w, QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(box);
    const QRadioButton* radio = w.CalculCoC->button(entry);
    // The entry's geometry counts from the radio group and the box's from the group's parent, so
    // the entry is moved by the group's position before the two are compared.
    const QRect line = radio->geometry().translated(w.CalculCoC->pos());
    // The middle of the box has to lie on the line, not its whole height, so a box may be taller
    // than its entry. Both limits are inclusive: an entry at 54 with a height of 32 reaches down
    // to 85.
    QCOMPARE_GE(box->geometry().center().y(), line.top());
    QCOMPARE_LE(box->geometry().center().y(), line.bottom());
    // Right of the entry's text, which it must not hide.
    const std::optional<CaptionRoom> caption = captionRoom(radio);
    // The entry spans the width of the group, far beyond its text, so the text's right end is
    // worked out: the entry's left edge, plus the offset of its contents, plus the width of the
    // caption.
    QCOMPARE_GE(box->x(), line.left() + caption->room.left() + caption->width);
}

void LayoutTest::frmDiffMarksBeforeTheirBoxes()
{
    if (const QString missing = designedFontMissing(); !missing.isEmpty())
        QSKIP(qPrintable(missing));
    TBase& w = *w_;
    // "L =" just before FrmH, "H =" between FrmH and FrmV.
    const QString text = w.FrmDiff->text();
    const QFontMetrics metrics(w.FrmDiff->font());
    // Gives the x, in the parent's coordinates, at which the first characters of the label end, so
    // that it can be compared with the positions of the boxes.
    const auto xAfter = [&](qsizetype length) { return w.FrmDiff->x() + metrics.horizontalAdvance(text.left(length)); };
    const qsizetype l = text.indexOf(QStringLiteral("L ="));
    const qsizetype h = text.indexOf(QStringLiteral("H ="));
    // Each mark is three characters long: l + 3 lies just past "L =", while h alone is where "H ="
    // begins. So "L =" must end before FrmH starts, "H =" must begin no earlier than FrmH's right
    // edge, and it must end before FrmV.
    QCOMPARE_LE(xAfter(l + 3), w.FrmH->x());
    QCOMPARE_GE(xAfter(h), w.FrmH->x() + w.FrmH->width());
    QCOMPARE_LE(xAfter(h + 3), w.FrmV->x());
}

void LayoutTest::radioEntries()
{
    TBase& w = *w_;
    const QStringList entries{QStringLiteral("Calculé (standard 30 µm pour le 24 x 36)"), QStringLiteral("Imposé"),
        QStringLiteral("Photosite")};
    QCOMPARE(w.CalculCoC->count(), 3);
    QVERIFY(showAndWaitExposed(w)); // the entries are laid out when the group gets its size
    // Three entries share the height left by the margins, 108 - 2 x 6 = 96, so each is 32 pixels
    // high and their tops are at 22, 54 and 86. The width is 300 - 2 x 6 = 288.
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(w.CalculCoC->button(i)->text(), entries[i]);
        // One per line, filling the 300 x 108 client area with 6 pixels of margin.
        QCOMPARE(w.CalculCoC->button(i)->geometry(), QRect(2 + 6, 16 + 6 + 32 * i, 288, 32));
    }
    QCOMPARE(w.CalculCoC->itemIndex(), 0);
    QVERIFY(w.CalculCoC->button(0)->isChecked());
}

void LayoutTest::listEntries()
{
    TBase& w = *w_;
    const auto entries = [](const QComboBox* box) {
        QStringList texts;
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
        return texts;
    };
    // The lists show the catalogues' labels, in their order (tst_catalogues
    // checks the labels themselves).
    const auto labels = [](const auto& catalogue) {
        QStringList texts;
        for (const auto& entry : catalogue)
            texts << QString::fromUtf8(entry.label);
        return texts;
    };
    // The order matters as much as the texts, because entries are addressed by index, as when
    // tabOrder() selects entries 12 and 21.
    QCOMPARE(entries(w.Format), labels(optics::kFormats));
    QCOMPARE(entries(w.Focale), labels(optics::kFocals));
    QCOMPARE(entries(w.Ouverture), labels(optics::kApertures));
    QCOMPARE(w.Format->maxVisibleItems(), 9);
    QCOMPARE(w.Focale->maxVisibleItems(), 12);
    QCOMPARE(w.Ouverture->maxVisibleItems(), 11);
    for (const QComboBox* box :
        {static_cast<QComboBox*>(w.Format), static_cast<QComboBox*>(w.Focale), static_cast<QComboBox*>(w.Ouverture)}) {
        QVERIFY(box->isEditable());
        // The lists accept typed text, and NoInsert keeps Qt from adding it as a new entry, which
        // would break the match with the catalogues.
        QCOMPARE(box->insertPolicy(), QComboBox::NoInsert);
    }
}

void LayoutTest::colours()
{
    TBase& w = *w_;
    const QColor blue(0, 0, 255);
    const QColor purple(128, 0, 128);
    const QColor black(0, 0, 0);
    for (QWidget* widget : namedControls(w)) {
        const QString name = widget->objectName();
        QColor expected = black;
        if (widget == w.GroupBox1 || widget == w.GroupBox2 || widget == w.Panel1)
            expected = blue;
        else if (widget == w.Label12)
            expected = purple;
        // The Active group is named explicitly because the window is not shown here, and a colour
        // read without a group would be that of the widget's current state.
        QVERIFY2(widget->palette().color(QPalette::Active, QPalette::WindowText) == expected, qPrintable(name));
        // Edits and lists draw what they hold with the Text role, which the check above does not
        // cover.
        if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QComboBox*>(widget))
            QVERIFY2(widget->palette().color(QPalette::Active, QPalette::Text) == black, qPrintable(name));
    }
    for (int i = 0; i < w.CalculCoC->count(); ++i)
        QCOMPARE(w.CalculCoC->button(i)->palette().color(QPalette::Active, QPalette::WindowText), black);
    // Disabled inputs are greyed, whatever their colour.
    QVERIFY(w.FrmDiff->palette().color(QPalette::Disabled, QPalette::WindowText) != black);
    for (TEdit* box : w.resultBoxes()) {
        QVERIFY(box->isReadOnly());
        QCOMPARE(box->palette().color(QPalette::Base), QColor(255, 251, 240));
    }
}

void LayoutTest::pictures()
{
    TBase& w = *w_;
    // The look library's pictures (tests/look checks that they are the
    // toolkit's built-in ones whatever the icon theme).
    const auto drawn = [](const QIcon& icon) { return icon.pixmap(QSize(16, 16)).toImage(); };
    // Tested before the comparison, because two null icons would give equal, empty images and pass
    // it.
    QVERIFY(!w.Fermer->icon().isNull());
    QVERIFY(!w.Aide->icon().isNull());
    QCOMPARE(drawn(w.Fermer->icon()), drawn(closePicture()));
    QCOMPARE(drawn(w.Aide->icon()), drawn(helpPicture()));
    const QImage picture = w.ValDef->icon().pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(picture.size(), QSize(16, 16));
    QCOMPARE(qAlpha(picture.pixel(0, 0)), 0); // transparent background
    QCOMPARE(qAlpha(picture.pixel(7, 2)), 0); // between the arms of the V
    QSet<QRgb> colours;
    // Only fully opaque pixels count, with the alpha byte masked off, so 0xFFFFFF00 is entered as
    // 0xFFFF00. The set must then hold exactly black, yellow and red: a missing colour fails as
    // well as an extra one.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (qAlpha(picture.pixel(x, y)) == 255)
                colours.insert(picture.pixel(x, y) & 0xFFFFFF);
    QCOMPARE(colours, (QSet<QRgb>{0x000000, 0xFFFF00, 0xFF0000}));
}

void LayoutTest::accessibleNames()
{
    TBase& w = *w_;
    QSet<QString> names;
    std::vector<QWidget*> boxes{w.Format, w.Focale, w.Ouverture, w.Distance, w.FocDiff, w.FrmH, w.FrmV, w.CConf,
        w.TaillePhS, w.CoeffPhS, w.CalculCoC};
    for (TEdit* box : w.resultBoxes())
        boxes.push_back(box);
    for (QWidget* box : boxes) {
        QVERIFY2(!box->accessibleName().isEmpty(), qPrintable(nameOf(w, box)));
        names.insert(box->accessibleName());
    }
    // The set keeps one copy of each name, so the sizes agree only if no two boxes share one. A
    // screen reader could not tell such boxes apart.
    QCOMPARE(names.size(), int(boxes.size()));
    QCOMPARE(w.Distance->accessibleName(), QStringLiteral("Distance du sujet (mètres)"));
    QCOMPARE(w.HyperFoc->accessibleName(), QStringLiteral("Hyperfocale"));
}

void LayoutTest::tabOrder()
{
    TBase& w = *w_;
    // Every input enabled and every mode control shown, so that Tab visits all.
    w.Format->select(12);
    w.Focale->select(21);
    // Selecting from code does not run the handlers, so they are called by hand to enable the
    // boxes of the other format and focal length.
    w.FormatChange(nullptr);
    w.FocaleChange(nullptr);
    // No mode shows CConf and TaillePhS together, so they are made visible directly.
    for (QWidget* control : std::initializer_list<QWidget*>{w.CConf, w.TaillePhS, w.CoeffPhS})
        control->setVisible(true);
    showActive();

    // The focus starts on Fermer, so the first Tab wraps round to Format, and one round of 24
    // stops ends on Fermer again. The radio group is a single stop, at its checked entry; its
    // other entries are reached with the arrow keys.
    const QStringList expected{"Format", "Focale", "Ouverture", "Distance", "FocDiff", "FrmH", "FrmV", "CalculCoC[0]",
        "CConf", "TaillePhS", "CoeffPhS", "DistMax", "HyperFoc", "DistMin", "Profchamp", "CercleConf", "FocEquival",
        "VitesseMin", "Gr", "ChObjH", "ChObjV", "Aide", "ValDef", "Fermer"};
    QStringList visited;
    for (int i = 0; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        // An editable choice box holds the focus in its line.
        if (focused && qobject_cast<QComboBox*>(focused->parentWidget()))
            focused = focused->parentWidget();
        visited << nameOf(w, focused);
    }
    QCOMPARE(visited, expected);
}

void LayoutTest::focusStartsOnFermerAndEnterCloses()
{
    showActive();
    QCOMPARE(QApplication::focusWidget(), w_->Fermer);
    // Fermer is not a default button, so Return closes the window because the focus is on it, not
    // from wherever the user happens to be.
    QVERIFY(!w_->Fermer->isDefault());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(!w_->isVisible());
}

void LayoutTest::escapeDoesNothing()
{
    showActive();
    // The key goes once to the focused button and once to the window itself, so that a reaction in
    // either place would be noticed.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTest::keyClick(w_.get(), Qt::Key_Escape);
    QVERIFY(w_->isVisible());
    QCOMPARE(QApplication::focusWidget(), w_->Fermer);
}

// The class with Q_OBJECT is declared in a .cpp file, so its moc output has to be included after
// it.
QTEST_MAIN(LayoutTest)
#include "tst_layout.moc"
