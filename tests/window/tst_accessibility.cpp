// What a screen reader learns of the window through the toolkit's
// accessibility interfaces: each control's role, name, value and caption, why
// a result box is empty and which input is at fault, and no word of a result
// that did not change.
#include "tests/support/controls.h"
#include "tests/support/fresh_window.h"
#include "tests/support/locale.h"
#include "tests/support/shown.h"
#include "tests/support/worked_example.h"
#include "window/base.h"

#include <QAccessible>
#include <QGroupBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <vector>

namespace {

// A control by name, the radio entries as "CalculCoC[i]".
QWidget* named(const TBase& w, const QString& name)
{
    // "CalculCoC[" is ten characters long, so mid(10, 1) is the digit after the bracket:
    // "CalculCoC[2]" gives button 2. It takes one digit, enough for the group's three entries.
    if (name.startsWith(QStringLiteral("CalculCoC[")))
        return w.CalculCoC->button(name.mid(10, 1).toInt());
    return control(w, name);
}

// The interface belongs to the toolkit, which keeps it for as long as the widget lives: callers
// use it and do not delete it.
QAccessibleInterface* accessible(QWidget* widget)
{
    return QAccessible::queryAccessibleInterface(widget);
}

// A control's name, the radio entries as "CalculCoC[i]".
QString nameOf(const TBase& w, const QObject* object)
{
    // The entries are matched by address before any object name is read, so that a radio entry
    // comes back in the spelling that named() takes.
    for (int i = 0; i < w.CalculCoC->count(); ++i)
        if (object == w.CalculCoC->button(i))
            return QStringLiteral("CalculCoC[%1]").arg(i);
    // A relation without an object reads "none", which makes the comparison of captions fail with
    // a word to show instead of following a null pointer.
    return object ? object->objectName() : QStringLiteral("none");
}

// The controls that label this one, in order.
QStringList captionsOf(const TBase& w, QWidget* widget)
{
    QStringList captions;
    // With Label the toolkit answers the objects that label this one; with Labelled, used further
    // down, those that this one labels. The expected lists depend on the order it gives them in.
    for (const auto& [label, relation] : accessible(widget)->relations(QAccessible::Label))
        captions << nameOf(w, label->object());
    return captions;
}

// A control without a description gives an empty text, which compares equal to QString(): that is
// how the tests below expect silence.
QString description(QWidget* widget)
{
    return accessible(widget)->text(QAccessible::Description);
}

// "Name=value": a box's text typed in full, a list's entry chosen ("#index")
// or typed, the radio group's entry ("#index").
void enter(TBase& w, const QString& assignment)
{
    // The first "=" splits the pair and the value may be empty: "FrmV=" gives the name "FrmV" and
    // an empty text, which is how a row empties a box.
    const qsizetype equals = assignment.indexOf('=');
    QWidget* input = control(w, assignment.left(equals));
    const QString value = assignment.mid(equals + 1);
    if (auto* group = dynamic_cast<TRadioGroup*>(input)) {
        group->setItemIndex(value.mid(1).toInt());
        // Until it has been shown the group stores an index without raising its click event, so
        // the window's handler is called by hand.
        w.CalculCoCClick(group);
    } else if (auto* list = dynamic_cast<TComboBox*>(input)) {
        if (value.startsWith('#')) {
            list->select(value.mid(1).toInt());
            // select() raises no change event, so the handlers are called by hand. Both are called
            // for whichever list it is, Ouverture included.
            w.FormatChange(list);
            w.FocaleChange(list);
        } else {
            // The whole text is selected first so that the keys replace the current entry. They go
            // to the line edit one by one, each raising the change event: "F/3" passes through "F"
            // and "F/", so the handlers need no call here.
            QTest::keyClick(list->lineEdit(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(list->lineEdit(), value);
        }
    } else {
        // A box raises its change event by itself when its text differs, hidden or disabled as it
        // may be, so the computation follows without a call.
        dynamic_cast<TEdit*>(input)->setText(value);
    }
}

// The standing description of the hyperfocal box. It gives way to the reason of a failure and has
// to come back afterwards.
const QString kNote = QStringLiteral("plan net le plus proche pour une mise au point à l'infini.");
// For a text that is there but cannot be used: zero, negative, or written with a comma.
const QString kAboveZero = QStringLiteral("Valeur invalide : un nombre supérieur à zéro est attendu");
// For a box left empty or holding only a blank, so that the user hears that something is missing
// rather than wrong.
const QString kAboveZeroToFill = QStringLiteral("Valeur à remplir : un nombre supérieur à zéro est attendu");
// The distance has a wording of its own because its lower limit is the focal length, not zero, and
// its unit the metre.
const QString kBeyondFocal =
    QStringLiteral("Valeur invalide : un nombre de mètres supérieur à la longueur focale est attendu");
const QString kChooseEntry = QStringLiteral("Valeur invalide : choisir une entrée de la liste");

} // namespace

// Each test function, and each row of a table, gets a window of its own: init() opens it and
// cleanup() closes it, so what one row enters cannot reach the next.
class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { pinLocale(); }
    // When the window does not open, the failed check here keeps the test function from running,
    // so the tests can use w_ without asking again.
    void init() { QVERIFY(w_.open()); }
    void cleanup() { w_.close(); }

    void windowIsADialogNamedByItsTitle();
    void controlsNamedAndLabelledByTheirCaptions_data();
    void controlsNamedAndLabelledByTheirCaptions();
    void listValueIsItsCurrentEntry();
    void failedBoxSaysWhyAndMarksTheInputAtFault_data();
    void failedBoxSaysWhyAndMarksTheInputAtFault();
    void unchangedResultsAreNotSetAgain();
    void textIsFrenchInOneRun();
    void emptiedAndBackSaidOncePerChange();

private:
    FreshWindow w_;
};

// The title is compared to the letter, its run of three spaces included.
void AccessibilityTest::windowIsADialogNamedByItsTitle()
{
    QAccessibleInterface* window = accessible(w_.get());
    QCOMPARE(window->role(), QAccessible::Dialog);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Profondeur de champ.   Ver 1.6"));
}

void AccessibilityTest::controlsNamedAndLabelledByTheirCaptions_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    // The captions that label it: none where a caption shared by two boxes or
    // short of the unit would, read in place of the name, make them sound alike.
    QTest::addColumn<QStringList>("captions");
    // The control's name serves as the row's tag and the test finds the control by that tag, so a
    // row cannot be renamed freely. The names go through fromUtf8 for their accents and the "µ".
    const auto row = [](const char* control, QAccessible::Role role, const char* name, const QStringList& captions) {
        QTest::newRow(control) << int(role) << QString::fromUtf8(name) << captions;
    };
    row("Format", QAccessible::ComboBox, "Format du capteur", {"Label1"});
    row("FrmH", QAccessible::EditableText, "Autre format, L (mm)", {});
    row("FrmV", QAccessible::EditableText, "Autre format, H (mm)", {});
    row("Focale", QAccessible::ComboBox, "Longueur focale de l'objectif", {"Label2"});
    row("FocDiff", QAccessible::EditableText, "Autre focale (mm)", {"AutreFoc"});
    row("Ouverture", QAccessible::ComboBox, "Ouverture sélectionnée", {"Label3"});
    row("Distance", QAccessible::EditableText, "Distance du sujet (mètres)", {"Label4"});
    // The caption belongs to the group as a whole. Its entries, below, are expected to have no
    // label: each is told by its own name.
    row("CalculCoC", QAccessible::Grouping, "Cercle de confusion (mm)", {"GroupBox1"});
    row("CalculCoC[0]", QAccessible::RadioButton, "Calculé (standard 30 µm pour le 24 x 36)", {});
    row("CalculCoC[1]", QAccessible::RadioButton, "Imposé", {});
    row("CalculCoC[2]", QAccessible::RadioButton, "Photosite", {});
    row("CConf", QAccessible::EditableText, "Cercle de confusion imposé (mm)", {});
    row("TaillePhS", QAccessible::EditableText, "Taille du photosite (mm)", {});
    row("CoeffPhS", QAccessible::EditableText, "Coefficient du photosite", {});
    // From here to VitesseMin come the result boxes. They are text boxes like the inputs and so
    // have the same role; only name and caption tell them apart.
    row("HyperFoc", QAccessible::EditableText, "Hyperfocale", {"Label5"});
    row("Gr", QAccessible::EditableText, "Grandissement", {"Label13"});
    row("ChObjH", QAccessible::EditableText, "Champ Objet, largeur", {});
    row("ChObjV", QAccessible::EditableText, "Champ Objet, hauteur", {});
    row("DistMin", QAccessible::EditableText, "Zone de netteté, de", {});
    row("DistMax", QAccessible::EditableText, "Zone de netteté, à", {});
    row("Profchamp", QAccessible::EditableText, "Profondeur de champ", {"Label8"});
    row("CercleConf", QAccessible::EditableText, "Cercle de confusion", {"Label9"});
    row("FocEquival", QAccessible::EditableText, "Focale équivalente en 24/36", {"Label10"});
    row("VitesseMin", QAccessible::EditableText, "Vitesse min pour éviter le flou", {"Label11"});
    row("Fermer", QAccessible::Button, "Fermer", {});
    row("Aide", QAccessible::Button, "Aide", {});
    row("ValDef", QAccessible::Button, "Valeurs par défaut", {});
}

void AccessibilityTest::controlsNamedAndLabelledByTheirCaptions()
{
    QFETCH(int, role);
    QFETCH(QString, name);
    QFETCH(QStringList, captions);
    QWidget* widget = named(*w_, QString::fromLatin1(QTest::currentDataTag()));
    // Stops the row when the tag names no control, before the widget is asked for its interface.
    QVERIFY(widget);
    QAccessibleInterface* iface = accessible(widget);
    QVERIFY(iface && iface->isValid());
    QCOMPARE(int(iface->role()), role);
    QCOMPARE(iface->text(QAccessible::Name), name);
    // The whole list is compared, so a caption too many fails like one missing, and an empty list
    // demands that nothing labels the control.
    QCOMPARE(captionsOf(*w_, widget), captions);
    // A caption whose buddy is the box also says it labels it.
    auto* caption = captions.isEmpty() ? nullptr : control<QLabel>(*w_, captions.first());
    // Skipped when the row has no caption, and when the caption is not tied to the box as its
    // buddy.
    if (caption && caption->buddy() == widget) {
        const auto labelled = accessible(caption)->relations(QAccessible::Labelled);
        // The size is checked first because first() needs an element; a failed comparison leaves
        // the test before that.
        QCOMPARE(labelled.size(), 1);
        QCOMPARE(labelled.first().first->object(), widget);
    }
}

void AccessibilityTest::listValueIsItsCurrentEntry()
{
    TBase& w = *w_;
    // Name and value must differ: a list named after its current entry would never say what the
    // entry is for.
    for (TComboBox* list : {w.Format, w.Focale, w.Ouverture}) {
        QCOMPARE(accessible(list)->text(QAccessible::Value), list->currentText());
        QVERIFY(list->accessibleName() != list->currentText());
    }
    // select() raises no change event, so the value has to be read from the list itself when asked
    // for, not updated by a handler. The name stays put while the value moves.
    w.Ouverture->select(2);
    QCOMPARE(accessible(w.Ouverture)->text(QAccessible::Value), QStringLiteral("F/2"));
    QCOMPARE(accessible(w.Ouverture)->text(QAccessible::Name), QStringLiteral("Ouverture sélectionnée"));
}

void AccessibilityTest::failedBoxSaysWhyAndMarksTheInputAtFault_data()
{
    // The order counts: the entry that brings a box into use comes before the text of that box, as
    // "Focale=#21" before "FocDiff=0".
    QTest::addColumn<QStringList>("failing"); // "Input=value" in turn
    QTest::addColumn<QStringList>("recovering");
    QTest::addColumn<QStringList>("emptied");
    QTest::addColumn<QString>("why");
    QTest::addColumn<QString>("faulty");    // empty: no single input
    QTest::addColumn<QString>("inputSays"); // the input at fault's description
    // The six results that need the subject distance. A distance at fault empties these and leaves
    // the other four.
    const QStringList zoneB{"Gr", "ChObjH", "ChObjV", "DistMin", "DistMax", "Profchamp"};
    // All ten result boxes, for a fault in the focal length or the format, on which every result
    // depends.
    const QStringList all = zoneB + QStringList{"HyperFoc", "CercleConf", "FocEquival", "VitesseMin"};
    const auto row = [](const char* name, const QStringList& failing, const QStringList& recovering,
                         const QStringList& emptied, const char* why, const char* faulty, const QString& inputSays) {
        QTest::newRow(name) << failing << recovering << emptied << QString::fromUtf8(why) << QString::fromLatin1(faulty)
                            << inputSays;
    };
    row("distance unreadable", {"Distance=dix"}, {"Distance=10"}, zoneB,
        "Calcul impossible : distance du sujet invalide", "Distance", kBeyondFocal);
    // 0.01 m is 10 mm, less than the default focal length of 50 mm: the number can be read but no
    // result follows from it, and the texts are those of an unreadable distance.
    row("subject within the focal length", {"Distance=0.01"}, {"Distance=10"}, zoneB,
        "Calcul impossible : distance du sujet invalide", "Distance", kBeyondFocal);
    row("other focal zero", {"Focale=#21", "FocDiff=0"}, {"FocDiff=50"}, all,
        "Calcul impossible : autre focale invalide", "FocDiff", kAboveZero);
    // The width is filled in first so that the height alone is at fault.
    row("other format's height empty", {"Format=#12", "FrmH=36", "FrmV="}, {"FrmV=24"}, all,
        "Calcul impossible : hauteur de l'autre format invalide", "FrmV", kAboveZeroToFill);
    // A lone blank counts as empty and gets the wording of a box to fill in, not that of a wrong
    // value.
    row("other format's height blank", {"Format=#12", "FrmH=36", "FrmV= "}, {"FrmV=24"}, all,
        "Calcul impossible : hauteur de l'autre format invalide", "FrmV", kAboveZeroToFill);
    row("other format's height zero", {"Format=#12", "FrmH=36", "FrmV=0"}, {"FrmV=24"}, all,
        "Calcul impossible : hauteur de l'autre format invalide", "FrmV", kAboveZero);
    row("distance empty", {"Distance="}, {"Distance=10"}, zoneB, "Calcul impossible : distance du sujet invalide",
        "Distance", QStringLiteral("Valeur à remplir : un nombre de mètres supérieur à la longueur focale est attendu"));
    // "F/3" equals no entry, so the list has no selection. The circle, the equivalent focal length
    // and the shutter time do not need the aperture and stay.
    row("aperture typed, no entry", {"Ouverture=F/3"}, {"Ouverture=#5"},
        {"Gr", "ChObjH", "ChObjV", "DistMin", "DistMax", "Profchamp", "HyperFoc"},
        "Calcul impossible : ouverture invalide", "Ouverture", kChooseEntry);
    // The decimal sign is the point: "0,03" is refused, "0.03" accepted. Only the equivalent focal
    // length does without the circle and stays.
    row("imposed circle with a comma", {"CalculCoC=#1", "CConf=0,03"}, {"CConf=0.03"},
        {"Gr", "ChObjH", "ChObjV", "DistMin", "DistMax", "Profchamp", "HyperFoc", "CercleConf", "VitesseMin"},
        "Calcul impossible : cercle de confusion imposé invalide", "CConf", kAboveZero);
    row("photosite coefficient negative", {"CalculCoC=#2", "TaillePhS=0.0043", "CoeffPhS=-1"}, {"CoeffPhS=1.5"},
        {"Gr", "ChObjH", "ChObjV", "DistMin", "DistMax", "Profchamp", "HyperFoc", "CercleConf", "VitesseMin"},
        "Calcul impossible : coefficient du photosite invalide", "CoeffPhS", kAboveZero);
    // 1e3000 is read as a number above zero, so no input is at fault: the reason speaks of the
    // values as a whole and no input gets a description.
    row("shutter time beyond 64 bits", {"CalculCoC=#1", "CConf=1e3000"}, {"CConf=0.03"},
        {"Gr", "ChObjH", "ChObjV", "DistMin", "DistMax", "Profchamp", "HyperFoc", "CercleConf", "VitesseMin"},
        "Calcul impossible : valeurs hors limites", "", QString());
}

void AccessibilityTest::failedBoxSaysWhyAndMarksTheInputAtFault()
{
    QFETCH(QStringList, failing);
    QFETCH(QStringList, recovering);
    QFETCH(QStringList, emptied);
    QFETCH(QString, why);
    QFETCH(QString, faulty);
    QFETCH(QString, inputSays);
    TBase& w = *w_;
    const QList<QWidget*> inputs{
        w.Format, w.Focale, w.Ouverture, w.Distance, w.FocDiff, w.FrmH, w.FrmV, w.CConf, w.TaillePhS, w.CoeffPhS};
    // Used before the failure and after the recovery. A check that fails in here leaves the lambda
    // alone: the test goes on to its next step but is still counted as failed.
    const auto checkNoFailureSaid = [&] {
        for (TEdit* box : w.resultBoxes()) {
            QVERIFY2(!box->text().isEmpty(), qPrintable(box->objectName()));
            QCOMPARE(description(box), box == w.HyperFoc ? kNote : QString());
        }
        for (QWidget* input : inputs)
            QVERIFY2(description(input).isEmpty(), qPrintable(input->objectName()));
    };
    // On the fresh window nothing may be said yet, so whatever is found below comes from the
    // failing inputs.
    checkNoFailureSaid();

    for (const QString& assignment : failing)
        enter(w, assignment);
    for (TEdit* box : w.resultBoxes()) {
        // Each of the ten boxes is checked both ways: those listed must be empty, and those not
        // listed must have kept a text.
        const bool failed = emptied.contains(box->objectName());
        QVERIFY2(box->text().isEmpty() == failed, qPrintable(box->objectName()));
        QCOMPARE(box->background(), failed ? clFailedZone : clCream);
        // In the hyperfocal box the reason takes the place of the note; in the other boxes it
        // takes the place of nothing.
        QCOMPARE(description(box), failed ? why : box == w.HyperFoc ? kNote : QString());
    }
    // At most one input speaks. When faulty is empty it equals no input's name, so all ten must be
    // silent.
    for (QWidget* input : inputs)
        QCOMPARE(description(input), input->objectName() == faulty ? inputSays : QString());

    // Only the input at fault is put right. The list and radio entries chosen for the row stay, so
    // the results are there again but need not be those of the defaults.
    for (const QString& assignment : recovering)
        enter(w, assignment);
    checkNoFailureSaid();
}

void AccessibilityTest::unchangedResultsAreNotSetAgain()
{
    TBase& w = *w_;
    // Without an exposed window no box is painted, and the test would find nothing repainted
    // whatever the window did.
    QVERIFY(showAndWaitExposed(w));
    QCoreApplication::processEvents();
    // What the subject distance does not change.
    const QList<TEdit*> unchanged{w.HyperFoc, w.CercleConf, w.FocEquival, w.VitesseMin};
    QList<QObject*> painted;
    // Notes which boxes are painted. It returns false so that the event still reaches the box.
    struct PaintWatch : QObject {
        QList<QObject*>* painted;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                painted->append(watched);
            return false;
        }
    } watch;
    watch.painted = &painted;
    for (TEdit* box : w.resultBoxes()) {
        box->installEventFilter(&watch);
        // Setting a text, even the same, puts the cursor at its end.
        box->setCursorPosition(0);
    }
    // Moving the cursor may itself ask for a repaint. That is let through and forgotten here, so
    // that the list holds only what the key below causes.
    QCoreApplication::processEvents();
    painted.clear();

    // The cursor of Distance was not moved and is still at the end: the 5 goes after "10" and
    // makes "105".
    QTest::keyClick(w.Distance, Qt::Key_5);
    QCoreApplication::processEvents();
    QCOMPARE(w.Distance->text(), QStringLiteral("105"));
    // Makes sure that the key led to a new computation; otherwise the boxes left alone below would
    // prove nothing.
    QVERIFY(w.DistMin->text() != workedExampleText(QStringLiteral("DistMin")));

    // The changed results are set and repainted, the others are left alone. (The
    // toolkit tells screen readers of a text set, changed or not; offscreen it has
    // no screen reader to tell, which the end-to-end tests have.)
    QVERIFY(painted.contains(w.DistMin));
    QVERIFY(w.DistMin->cursorPosition() > 0);
    for (TEdit* box : unchanged) {
        // Two signs are needed: a repaint shows a change of text or colour, while the cursor gives
        // away a text set again to the same value.
        QVERIFY2(!painted.contains(box), qPrintable(box->objectName()));
        QVERIFY2(box->cursorPosition() == 0, qPrintable(box->objectName()));
    }
}

void AccessibilityTest::textIsFrenchInOneRun()
{
    // Qt 6.4 answers an empty run at each offset: a screen reader that reads
    // run by run then drops the last character ("50 m" for "50 mm").
    for (TEdit* box : {w_->FocEquival, w_->Distance}) {
        QAccessibleTextInterface* text = accessible(box)->textInterface();
        QVERIFY(text);
        const int count = text->characterCount();
        QCOMPARE(count, box->text().size());
        for (int offset = 0; offset < count; ++offset) {
            // Both start at -1, which no run has, so an answer that leaves them untouched fails.
            int start = -1;
            int end = -1;
            QCOMPARE(text->attributes(offset, &start, &end), QStringLiteral("language:fr;"));
            // Each offset must answer the whole text: for "10", offsets 0 and 1 both give 0 to 2,
            // the end being one past the last character.
            QCOMPARE(start, 0);
            QCOMPARE(end, count);
        }
    }
}

void AccessibilityTest::emptiedAndBackSaidOncePerChange()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // The choice is made when the test is built: from Qt 6.8 on, the rest of this function is not
    // compiled at all.
    QSKIP("the toolkit's announcement event goes to the platform alone: a11y.orca hears it");
#else
    TBase& w = *w_;
    QVERIFY(showAndWaitExposed(w));
    // The notification widget is made when first needed, so a window that has not failed has none.
    QVERIFY(w.findChild<QWidget*>(QStringLiteral("profchampNotification")) == nullptr);
    QStringList said;
    // Takes the name at the moment the widget is shown, which is when it is spoken. The cast holds
    // because the filter is installed on the notification widget alone.
    struct ShowWatch : QObject {
        QStringList* said;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Show)
                said->append(accessible(static_cast<QWidget*>(watched))->text(QAccessible::Name));
            return false;
        }
    } watch;
    watch.said = &said;
    // Each step types its texts into Distance in turn, the event loop running
    // between two keys as when typing, then waits for the quiet time to be
    // over and says what is heard since the last step.
    const auto type = [&](const QStringList& texts, const QStringList& heard) {
        for (const QString& text : texts) {
            w.Distance->setText(text);
            QCoreApplication::processEvents();
        }
        // The timer must be running after the last text, which shows that typing started it; only
        // then does its end mean that the pause was heard out. The wait stops as soon as it is
        // over, ten seconds being the limit.
        auto* quiet = w.findChild<QTimer*>(QStringLiteral("profchampQuietTime"));
        QVERIFY(quiet != nullptr);
        QVERIFY(quiet->isActive());
        QTRY_VERIFY_WITH_TIMEOUT(!quiet->isActive(), 10000);
        if (auto* notification = w.findChild<QWidget*>(QStringLiteral("profchampNotification"))) {
            notification->installEventFilter(&watch); // once: a filter is installed once
            QCOMPARE(accessible(notification)->role(), QAccessible::Notification);
            // Without focus or size, it can be shown while the user types and neither take the
            // keys nor cover anything.
            QVERIFY(notification->focusPolicy() == Qt::NoFocus && notification->size().isEmpty());
        }
        QCOMPARE(said, heard);
        // Emptied after each step, so that the next one compares only what it caused itself.
        said.clear();
    };
    // Nothing is said as the keys come: only the state once they pause.
    w.Distance->setText(QStringLiteral("0"));
    // The computation has failed already, but the quiet time is not over.
    QVERIFY(w.findChild<QWidget*>(QStringLiteral("profchampNotification")) == nullptr);
    type({QStringLiteral("00")}, {}); // the first one is shown as it is made
    // The filter was not yet installed when this first notification was shown, so its text is read
    // from the widget instead.
    QCOMPARE(accessible(w.findChild<QWidget*>(QStringLiteral("profchampNotification")))->text(QAccessible::Name),
        QStringLiteral("Calcul impossible : distance du sujet invalide"));
    // Unreadable instead of zero, but the reason given is the same: nothing new to say.
    type({QStringLiteral("dix")}, {});
    // "3" brings the results back already: said once, at the end.
    type({QStringLiteral("3"), QStringLiteral("3."), QStringLiteral("3.7")},
        {QStringLiteral("Calcul possible : résultats rétablis")});
    // Possible before and after: a result that merely changes is not announced.
    type({QStringLiteral("3.75")}, {});
    // Gone and back while typing: nothing said.
    type({QStringLiteral("0"), QStringLiteral("05")}, {});
    // Another reason is said; the distance, unusable too, changes nothing then.
    w.CalculCoC->setItemIndex(1);
    // Entry 1 takes the circle from CConf, which this test never fills in, so the computation
    // fails although the distance is usable.
    w.CalculCoCClick(w.CalculCoC);
    type({QStringLiteral("3.8")}, {QStringLiteral("Calcul impossible : cercle de confusion imposé invalide")});
    // The circle at fault comes before the distance, so the reason stays the one already said.
    type({QStringLiteral("0")}, {});
#endif
}

// Runs the tests under a QApplication, which widgets need. The .moc file is included because the
// class with Q_OBJECT is defined in this source file.
QTEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
