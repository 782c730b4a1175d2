// What the user sees of the window: its frame, the place, size and caption of
// every control, the lists, colours, pictures, tab order and first focus.
#include "look/toolkit_pictures.h"
#include "tests/support/controls.h"
#include "tests/support/designed_font.h"
#include "tests/support/fresh_window.h"
#include "tests/support/locale.h"
#include "tests/support/shown.h"
#include "tests/support/worked_example.h"
#include "window/base.h"

#include <QImage>
#include <QScreen>
#include <QSet>
#include <QTest>

#include <utility>
#include <vector>

namespace {

// Every control of the window: the children that carry their member's name.
QList<QWidget*> namedControls(const TBase& w)
{
    QList<QWidget*> controls = w.findChildren<QWidget*>();
    controls.removeIf([](const QWidget* widget) { return widget->objectName().isEmpty(); });
    return controls;
}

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

QString captionOf(const QWidget* widget)
{
    if (auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    if (auto* group = qobject_cast<const QGroupBox*>(widget))
        return group->title();
    if (auto* edit = qobject_cast<const QLineEdit*>(widget))
        return edit->text();
    return {};
}

} // namespace

class LayoutTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { pinLocale(); }
    void init() { QVERIFY(w_.open()); }
    void cleanup() { w_.close(); }

    void windowFrame();
    void centredOnScreen();
    void font();
    void placesSizesAndCaptions_data();
    void placesSizesAndCaptions();
    void radioEntries();
    void listEntries();
    void colours();
    void pictures();
    void accessibleNames();
    void tabOrder();
    void focusStartsOnFermerAndEnterCloses();
    void escapeDoesNothing();

private:
    void showActive() { QVERIFY(showAndWaitActive(*w_)); }

    FreshWindow w_;
};

void LayoutTest::windowFrame()
{
    TBase& w = *w_;
    QCOMPARE(w.windowTitle(), QStringLiteral("Profondeur de champ.   Ver 1.6"));
    QCOMPARE(w.size(), QSize(680, 348));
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
    QVERIFY2(delta.manhattanLength() <= 40, qPrintable(QStringLiteral("%1, %2").arg(delta.x()).arg(delta.y())));
}

void LayoutTest::font()
{
    if (const QString missing = designedFontMissing(); !missing.isEmpty())
        QSKIP(qPrintable(missing));
    TBase& w = *w_;
    for (QWidget* widget : std::initializer_list<QWidget*>{
             &w, w.Fermer, w.GroupBox1, w.Format, w.Distance, w.CalculCoC->button(0), w.Label12, w.Panel1, w.HyperFoc})
        QVERIFY2(designedFontMismatch(widget->font()).isEmpty(),
            qPrintable(widget->objectName() + u' ' + designedFontMismatch(widget->font())));
}

void LayoutTest::placesSizesAndCaptions_data()
{
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("designed"); // left, top inside the parent's client area; width, height
    QTest::addColumn<QString>("caption");
    const auto row = [](const char* name, const char* parent, QRect designed, const QString& caption) {
        QTest::newRow(name) << QString::fromLatin1(parent) << designed << caption;
    };
    row("Fermer", "window", {591, 310, 75, 26}, "Fermer");
    row("GroupBox1", "window", {10, 8, 318, 326}, " Données de départ ");
    row("GroupBox2", "window", {336, 8, 335, 290}, " Données calculées ");
    row("Aide", "window", {344, 310, 75, 26}, "Aide");
    row("ValDef", "window", {433, 310, 144, 26}, "Valeurs par défaut");

    row("Label1", "GroupBox1", {12, 3, 107, 16}, "Format du capteur :");
    row("FrmDiff", "GroupBox1", {12, 32, 236, 16}, "Autre Format  (mm) :        L =                     H =");
    row("Label2", "GroupBox1", {12, 60, 160, 16}, "Longueur focale de l'objectif :");
    row("AutreFoc", "GroupBox1", {12, 92, 104, 16}, "Autre focale (mm) :");
    row("Label3", "GroupBox1", {12, 122, 134, 16}, "Ouverture sélectionnée :");
    row("Label4", "GroupBox1", {12, 152, 153, 16}, "Distance du sujet (mètres) :");
    row("Format", "GroupBox1", {172, 0, 131, 23}, "");
    row("Focale", "GroupBox1", {172, 57, 130, 23}, "");
    row("Ouverture", "GroupBox1", {173, 119, 130, 23}, "");
    row("Distance", "GroupBox1", {230, 148, 73, 23}, "10");
    row("FocDiff", "GroupBox1", {230, 87, 73, 23}, "");
    row("FrmH", "GroupBox1", {172, 28, 51, 23}, "");
    row("FrmV", "GroupBox1", {252, 28, 51, 23}, "");
    row("CalculCoC", "GroupBox1", {4, 176, 304, 126}, " Cercle de confusion (mm) ");
    row("CConf", "GroupBox1", {116, 234, 73, 23}, "");
    row("TaillePhS", "GroupBox1", {116, 266, 73, 23}, "");
    row("CoeffPhS", "GroupBox1", {220, 266, 32, 23}, "1.5");
    row("Panel2", "GroupBox1", {198, 266, 15, 23}, "x");
    row("Panel1", "GroupBox1", {12, 173, 154, 19}, "Cercle de confusion (mm)");

    row("Label5", "GroupBox2", {9, 9, 80, 16}, "Hyperfocale * :");
    row("Label13", "GroupBox2", {9, 39, 93, 16}, "Grandissement :");
    row("Label14", "GroupBox2", {9, 69, 80, 16}, "Champ Objet :");
    row("Label15", "GroupBox2", {237, 69, 6, 16}, "x");
    row("Label6", "GroupBox2", {9, 99, 92, 16}, "Zone de netteté :");
    row("Label7", "GroupBox2", {237, 99, 8, 16}, "à");
    row("Label8", "GroupBox2", {8, 129, 126, 16}, "Profondeur de champ :");
    row("Label9", "GroupBox2", {9, 159, 117, 16}, "Cercle de confusion :");
    row("Label10", "GroupBox2", {9, 196, 161, 16}, "Focale équivalente en 24/36 :");
    row("Label11", "GroupBox2", {9, 219, 168, 16}, "Vitesse min pour éviter le flou :");
    row("Label12", "GroupBox2", {4, 247, 311, 16}, "* plan net le plus proche pour une mise au point à l'infini.");
    row("HyperFoc", "GroupBox2", {150, 6, 80, 23}, workedExampleText("HyperFoc"));
    row("Gr", "GroupBox2", {150, 36, 80, 23}, workedExampleText("Gr"));
    row("ChObjH", "GroupBox2", {150, 66, 80, 23}, workedExampleText("ChObjH"));
    row("ChObjV", "GroupBox2", {250, 66, 76, 23}, workedExampleText("ChObjV"));
    row("DistMin", "GroupBox2", {150, 96, 80, 23}, workedExampleText("DistMin"));
    row("DistMax", "GroupBox2", {250, 96, 76, 23}, workedExampleText("DistMax"));
    row("Profchamp", "GroupBox2", {150, 126, 80, 23}, workedExampleText("Profchamp"));
    row("CercleConf", "GroupBox2", {150, 156, 80, 23}, workedExampleText("CercleConf"));
    row("FocEquival", "GroupBox2", {206, 186, 72, 23}, workedExampleText("FocEquival"));
    row("VitesseMin", "GroupBox2", {206, 216, 72, 23}, workedExampleText("VitesseMin"));
}

void LayoutTest::placesSizesAndCaptions()
{
    QFETCH(QString, parent);
    QFETCH(QRect, designed);
    QFETCH(QString, caption);
    TBase& w = *w_;
    QWidget* widget = control(w, QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(widget);
    QWidget* expectedParent = parent == "window" ? static_cast<QWidget*>(&w) : control(w, parent);
    QCOMPARE(widget->parentWidget(), expectedParent);
    // Inside a group box the client area starts 2 pixels in and 16 down.
    const QPoint origin = parent == "window" ? QPoint(0, 0) : QPoint(2, 16);
    QCOMPARE(widget->geometry(), designed.translated(origin));
    QCOMPARE(captionOf(widget), caption);
}

void LayoutTest::radioEntries()
{
    TBase& w = *w_;
    const QStringList entries{QStringLiteral("Calculé (standard 30 µm pour le 24 x 36)"), QStringLiteral("Imposé"),
        QStringLiteral("Photosite")};
    QCOMPARE(w.CalculCoC->count(), 3);
    QVERIFY(showAndWaitExposed(w)); // the entries are laid out when the group gets its size
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(w.CalculCoC->button(i)->text(), entries[i]);
        // One per line, filling the 300 x 108 client area with 6 pixels of margin.
        QCOMPARE(w.CalculCoC->button(i)->geometry(), QRect(2 + 6, 16 + 6 + 32 * i, 288, 32));
    }
    QCOMPARE(w.CalculCoC->itemIndex(), 0);
    QVERIFY(w.CalculCoC->button(0)->isChecked());
    // The panel covers the radio group's own caption.
    QVERIFY(w.GroupBox1->children().indexOf(w.Panel1) > w.GroupBox1->children().indexOf(w.CalculCoC));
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
    QCOMPARE(entries(w.Format),
        (QStringList{"3,4 x 4,5 mm (1/3,2 \"]", "3,8 x 4,8 mm [1/3 \"]", "4,0x 5,3 mm [1/2,7 \"]",
            "4,2 x 5,5 mm [1/2,5 \"]", "4,8 x 6,4 mm [1/2 \"]", "5,3 x 7,2 mm [1/1,8 \"]", "6,6 x 8,8 mm [2/3 \"]",
            "15,1 x 22,7 [APS]", "24 x 36 mm [35 mm]", "4,5 x 6 cm", "6 x 6 cm", "6 x 9 cm", "Autre Format (mm)"}));
    QCOMPARE(entries(w.Focale),
        (QStringList{"3 mm", "5 mm", "7 mm", "10 mm", "12 mm", "15 mm", "18 mm", "20 mm", "24 mm", "28 mm", "35 mm",
            "50 mm", "70 mm", "85 mm", "100 mm", "135 mm", "150 mm", "180 mm", "210 mm", "300 mm", "400 mm",
            "Autre focale"}));
    QCOMPARE(entries(w.Ouverture),
        (QStringList{"F/1", "F/1,4", "F/2", "F/2,8", "F/4", "F/5,6", "F/8", "F/11", "F/16", "F/22", "F/32"}));
    QCOMPARE(w.Format->maxVisibleItems(), 9);
    QCOMPARE(w.Focale->maxVisibleItems(), 12);
    QCOMPARE(w.Ouverture->maxVisibleItems(), 11);
    for (const QComboBox* box :
        {static_cast<QComboBox*>(w.Format), static_cast<QComboBox*>(w.Focale), static_cast<QComboBox*>(w.Ouverture)}) {
        QVERIFY(box->isEditable());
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
        QVERIFY2(widget->palette().color(QPalette::Active, QPalette::WindowText) == expected, qPrintable(name));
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
    QVERIFY(!w.Fermer->icon().isNull());
    QVERIFY(!w.Aide->icon().isNull());
    QCOMPARE(drawn(w.Fermer->icon()), drawn(closePicture()));
    QCOMPARE(drawn(w.Aide->icon()), drawn(helpPicture()));
    const QImage picture = w.ValDef->icon().pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(picture.size(), QSize(16, 16));
    QCOMPARE(qAlpha(picture.pixel(0, 0)), 0); // transparent background
    QCOMPARE(qAlpha(picture.pixel(7, 2)), 0); // between the arms of the V
    QSet<QRgb> colours;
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
    w.FormatChange(nullptr);
    w.FocaleChange(nullptr);
    for (QWidget* control : std::initializer_list<QWidget*>{w.CConf, w.TaillePhS, w.CoeffPhS})
        control->setVisible(true);
    showActive();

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
    QVERIFY(!w_->Fermer->isDefault());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(!w_->isVisible());
}

void LayoutTest::escapeDoesNothing()
{
    showActive();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTest::keyClick(w_.get(), Qt::Key_Escape);
    QVERIFY(w_->isVisible());
    QCOMPARE(QApplication::focusWidget(), w_->Fermer);
}

QTEST_MAIN(LayoutTest)
#include "tst_layout.moc"
