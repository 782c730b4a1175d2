// The handlers on a shown, active window: what they enable, show, focus and
// recompute after the user's changes, and the defaults button.
#include "tests/support/fresh_window.h"
#include "tests/support/locale.h"
#include "tests/support/shown.h"
#include "tests/support/worked_example.h"
#include "window/base.h"

#include "help/hooks.h"

#include <QClipboard>
#include <QFileInfo>
#include <QTest>
#include <QWheelEvent>

// Qt Test calls init() before each test function and each data row and cleanup() after it, so no
// selection or typed text carries over from one to the next. The tests act mainly through key,
// mouse and wheel events, then read back the focus, the enabled and visible states and the result
// texts. Setting a control from code is not the same as a user's change, since some handlers run
// for the latter alone. Entries are chosen by index, so the tests depend on the order of the
// lists.
class HandlersTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { pinLocale(); }
    void init()
    {
        QVERIFY(w_.open());
        // Qt reports a focus widget only while a window of the program is active, so the focus
        // checks need this wait.
        QVERIFY(showAndWaitActive(*w_));
    }
    void cleanup() { w_.close(); }

    void startsInLine();
    void otherFormatEnablesAndFocusesItsBoxes();
    void otherFormatRecomputesAsItIsTyped();
    void photositeCoefficientRecomputes();
    void howTheApertureChangesDecidesTheFocus_data();
    void howTheApertureChangesDecidesTheFocus();
    void typingTheOtherFocalEntryKeepsTheCursor();
    void typingInDistanceKeepsTheFocus();
    void otherFocalEnablesFocusesAndRecomputesPerKeystroke();
    void leavingTheOtherEntriesDisables();
    void circleModeShowsItsControls_data();
    void circleModeShowsItsControls();
    void userClickOnAModeRecomputes();
    void defaultsButtonRestoresInputsAndResults();
    void defaultsButtonWhenNoInputChanges();
    void helpButtonAsksForThePageBesideTheProgram();

private:
    // As the user chooses an entry: the entry before it, then one step down.
    void choose(TComboBox* box, int index)
    {
        // Selecting from code runs no recalculation; the key press that follows does, as for a
        // user. The index must be at least 1, since the list needs an entry before it. A failed
        // check returns from this helper, not from the test that called it.
        box->select(index - 1);
        QTest::keyClick(box, Qt::Key_Down);
        QCOMPARE(box->currentIndex(), index);
    }

    QStringList resultTexts() const
    {
        QStringList texts;
        for (TEdit* box : w_->resultBoxes())
            texts << box->text();
        return texts;
    }

    FreshWindow w_;
};

void HandlersTest::startsInLine()
{
    TBase& w = *w_;
    QCOMPARE(QApplication::focusWidget(), w.Fermer);
    for (QWidget* control : std::initializer_list<QWidget*>{w.FrmDiff, w.FrmH, w.FrmV, w.AutreFoc, w.FocDiff})
        QVERIFY2(!control->isEnabled(), qPrintable(control->accessibleName() + control->objectName()));
    // isVisible() is also false for every control of a hidden window, so these checks mean
    // something only together with the positive ones below.
    for (QWidget* control : std::initializer_list<QWidget*>{w.CConf, w.TaillePhS, w.CoeffPhS, w.Panel2})
        QVERIFY(!control->isVisible());
    QVERIFY(w.Label9->isVisible());
    QVERIFY(w.CercleConf->isVisible());
    QCOMPARE(resultTexts(), workedExampleTexts());
}

void HandlersTest::otherFormatEnablesAndFocusesItsBoxes()
{
    TBase& w = *w_;
    choose(w.Format, 12);
    QVERIFY(w.FrmDiff->isEnabled());
    QVERIFY(w.FrmH->isEnabled());
    QVERIFY(w.FrmV->isEnabled());
    QCOMPARE(QApplication::focusWidget(), w.FrmH);
    // Both boxes empty: zone A fails and shows nothing of the former format.
    for (TEdit* box : w.resultBoxes()) {
        QVERIFY(box->text().isEmpty());
        QCOMPARE(box->background(), clFailedZone);
    }
}

void HandlersTest::otherFormatRecomputesAsItIsTyped()
{
    TBase& w = *w_;
    choose(w.Format, 12);
    QTest::keyClicks(w.FrmH, QStringLiteral("36"));
    QTest::keyClicks(w.FrmV, QStringLiteral("24"));
    QCOMPARE(resultTexts(), workedExampleTexts());

    // A sensor six times smaller: nothing of the 36 x 24 stays on show.
    w.FrmH->selectAll();
    QTest::keyClick(w.FrmH, Qt::Key_6);
    w.FrmV->setFocus();
    w.FrmV->selectAll();
    QTest::keyClick(w.FrmV, Qt::Key_4);
    // One sixth of the size gives one sixth of the circle, 0.0300 / 6 = 0.0050 mm, and an
    // equivalent focal length six times as long, 50 x 6 = 300 mm.
    QCOMPARE(w.HyperFoc->text(), QStringLiteral("89.2 m"));
    QCOMPARE(w.FocEquival->text(), QStringLiteral("300 mm"));
    QCOMPARE(w.VitesseMin->text(), QStringLiteral("1/330 s"));
    QCOMPARE(w.CercleConf->text(), QStringLiteral("0.0050 mm"));
    for (TEdit* box : w.resultBoxes())
        QCOMPARE(box->background(), clCream);
}

void HandlersTest::photositeCoefficientRecomputes()
{
    TBase& w = *w_;
    // The click comes first because the photosite boxes are hidden in the starting mode, and a
    // hidden box cannot take the focus.
    w.CalculCoC->button(2)->click();
    w.TaillePhS->setFocus();
    QTest::keyClicks(w.TaillePhS, QStringLiteral("0.006"));
    // The circle is the photosite size times the coefficient, here the starting 1.5: 0.006 x 1.5 =
    // 0.009 mm. With the 3 typed below it is 0.018 mm, twice as large, and the hyperfocal distance
    // halves from 49.6 m to 24.8 m.
    QCOMPARE(w.HyperFoc->text(), QStringLiteral("49.6 m"));

    w.CoeffPhS->setFocus();
    w.CoeffPhS->selectAll();
    QTest::keyClick(w.CoeffPhS, Qt::Key_3);
    QCOMPARE(w.HyperFoc->text(), QStringLiteral("24.8 m"));
    QCOMPARE(w.CercleConf->text(), QStringLiteral("0.0180 mm"));
    QCOMPARE(QApplication::focusWidget(), w.CoeffPhS);
}

void HandlersTest::howTheApertureChangesDecidesTheFocus_data()
{
    // The word picks the branch in the test, where a word that matches none of the comparisons
    // falls through to the wheel.
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("focusToOtherFormat");
    // Typing in a list's text: the cursor stays, or the rest of what is typed
    // would land in the other format's box.
    QTest::newRow("keys") << "keys" << false;
    QTest::newRow("paste") << "paste" << false;
    QTest::newRow("undo") << "undo" << false;
    // Choosing an entry leads on to the other format.
    QTest::newRow("arrow key") << "arrow" << true;
    QTest::newRow("wheel") << "wheel" << true;
}

void HandlersTest::howTheApertureChangesDecidesTheFocus()
{
    QFETCH(QString, how);
    QFETCH(bool, focusToOtherFormat);
    TBase& w = *w_;
    // With the other format selected its box is enabled, so the focus has somewhere to go. The 36
    // typed next would show any stray character that landed there.
    choose(w.Format, 12);
    QTest::keyClicks(w.FrmH, QStringLiteral("36"));
    w.Ouverture->setFocus();
    QLineEdit* text = w.Ouverture->lineEdit();
    text->selectAll();

    if (how == "keys") {
        QTest::keyClicks(text, QStringLiteral("F/8"));
    } else if (how == "paste") {
        QGuiApplication::clipboard()->setText(QStringLiteral("F/8"));
        QTest::keyClick(text, Qt::Key_V, Qt::ControlModifier);
    } else if (how == "undo") {
        QTest::keyClicks(text, QStringLiteral("F/8"));
        QTest::keyClick(text, Qt::Key_Z, Qt::ControlModifier);
    } else if (how == "arrow") {
        // One step down from the starting entry 5 gives entry 6, F/8, the same aperture that the
        // typed and pasted texts reach.
        QTest::keyClick(w.Ouverture, Qt::Key_Down);
    } else {
        const QPoint centre = w.Ouverture->rect().center();
        // An angle of -120 is one notch towards the user, which moves the list one entry down. The
        // local and global positions must describe the same point, here the centre of the list.
        QWheelEvent wheel(centre, w.Ouverture->mapToGlobal(centre), {}, {0, -120}, Qt::NoButton, Qt::NoModifier,
            Qt::NoScrollPhase, false);
        QApplication::sendEvent(w.Ouverture, &wheel);
    }

    QCOMPARE(QApplication::focusWidget(), focusToOtherFormat ? static_cast<QWidget*>(w.FrmH) : w.Ouverture);
    QCOMPARE(w.FrmH->text(), QStringLiteral("36"));
    if (how == "keys" || how == "paste") {
        QCOMPARE(text->text(), QStringLiteral("F/8"));
        QCOMPARE(w.Ouverture->currentIndex(), 6);
    } else if (!focusToOtherFormat) {
        QVERIFY(text->text() != QStringLiteral("F/8"));
    } else {
        QCOMPARE(w.Ouverture->currentIndex(), 6);
    }
}

void HandlersTest::typingTheOtherFocalEntryKeepsTheCursor()
{
    TBase& w = *w_;
    w.Focale->setFocus();
    w.Focale->lineEdit()->selectAll();
    QTest::keyClicks(w.Focale->lineEdit(), QStringLiteral("Autre focale"));
    QCOMPARE(w.Focale->currentIndex(), 21);
    QVERIFY(w.FocDiff->isEnabled());
    QCOMPARE(QApplication::focusWidget(), w.Focale);
}

void HandlersTest::typingInDistanceKeepsTheFocus()
{
    TBase& w = *w_;
    // The other format is selected and its boxes are empty, the state in which a handler that
    // pulled the focus to FrmH would be noticed.
    choose(w.Format, 12);
    const std::pair<TEdit*, int> boxesAndModes[] = {{w.Distance, 0}, {w.CConf, 1}, {w.TaillePhS, 2}};
    for (const auto& [box, mode] : boxesAndModes) {
        // The mode is set before the focus, since CConf and TaillePhS are each on show in a mode
        // of their own.
        w.CalculCoC->setItemIndex(mode);
        box->setFocus();
        QCOMPARE(QApplication::focusWidget(), box);
        QTest::keyClicks(box, QStringLiteral("5"));
        QCOMPARE(QApplication::focusWidget(), box);
    }
}

void HandlersTest::otherFocalEnablesFocusesAndRecomputesPerKeystroke()
{
    TBase& w = *w_;
    choose(w.Focale, 21);
    QVERIFY(w.AutreFoc->isEnabled());
    QVERIFY(w.FocDiff->isEnabled());
    QCOMPARE(QApplication::focusWidget(), w.FocDiff);

    // The result follows each single key, so 3 mm shows before 35 is complete. The format is still
    // 24 x 36, for which the equivalent is the focal length itself.
    QTest::keyClick(w.FocDiff, Qt::Key_3);
    QCOMPARE(w.FocEquival->text(), QStringLiteral("3 mm"));
    QTest::keyClick(w.FocDiff, Qt::Key_5);
    QCOMPARE(w.FocEquival->text(), QStringLiteral("35 mm"));
    QCOMPARE(w.FocEquival->background(), clCream);
}

void HandlersTest::leavingTheOtherEntriesDisables()
{
    TBase& w = *w_;
    choose(w.Format, 12);
    choose(w.Focale, 21);
    // Leaving the other format closes its own boxes alone: FocDiff stays enabled because Focale is
    // still on entry 21.
    choose(w.Format, 8);
    QVERIFY(!w.FrmDiff->isEnabled());
    QVERIFY(!w.FrmH->isEnabled());
    QVERIFY(!w.FrmV->isEnabled());
    QVERIFY(w.FocDiff->isEnabled());
    choose(w.Focale, 11);
    QVERIFY(!w.AutreFoc->isEnabled());
    QVERIFY(!w.FocDiff->isEnabled());
    QCOMPARE(resultTexts(), workedExampleTexts());
}

void HandlersTest::circleModeShowsItsControls_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<bool>>("shown"); // CConf, Label9, CercleConf, TaillePhS, CoeffPhS, Panel2
    QTest::newRow("Calculé to Imposé") << 0 << 1 << QList<bool>{true, false, false, false, false, false};
    QTest::newRow("Calculé to Photosite") << 0 << 2 << QList<bool>{false, true, true, true, true, true};
    QTest::newRow("Imposé to Photosite") << 1 << 2 << QList<bool>{false, true, true, true, true, true};
    QTest::newRow("Photosite to Calculé") << 2 << 0 << QList<bool>{false, true, true, false, false, false};
    // Index -1 leaves no mode selected. The controls then stay as the former mode left them, so
    // these two rows expect the same lists as Imposé and Photosite.
    QTest::newRow("Imposé to none") << 1 << -1 << QList<bool>{true, false, false, false, false, false};
    QTest::newRow("Photosite to none") << 2 << -1 << QList<bool>{false, true, true, true, true, true};
}

void HandlersTest::circleModeShowsItsControls()
{
    QFETCH(int, from);
    QFETCH(int, mode);
    QFETCH(QList<bool>, shown);
    TBase& w = *w_;
    w.CalculCoC->setItemIndex(from);
    w.CalculCoC->setItemIndex(mode);
    // The order here must be that of the lists in the data rows; a failure prints the position in
    // it.
    const QList<QWidget*> controls{w.CConf, w.Label9, w.CercleConf, w.TaillePhS, w.CoeffPhS, w.Panel2};
    for (int i = 0; i < controls.size(); ++i)
        QVERIFY2(controls[i]->isVisible() == shown[i], qPrintable(QString::number(i)));
}

void HandlersTest::userClickOnAModeRecomputes()
{
    TBase& w = *w_;
    w.CConf->setText(QStringLiteral("0.05"));
    QRadioButton* imposed = w.CalculCoC->button(1);
    // A radio button reacts to clicks on its indicator and text, not over its whole width, so the
    // point lies near the left edge rather than at the centre, which mouseClick() would take by
    // default.
    QTest::mouseClick(imposed, Qt::LeftButton, Qt::NoModifier, QPoint(8, imposed->height() / 2));
    QCOMPARE(w.CalculCoC->itemIndex(), 1);
    QVERIFY(w.CConf->isVisible());
    // The hyperfocal distance varies inversely with the circle: a circle of 0.009 mm gives 49.6 m,
    // so 0.05 mm gives 49.6 x 0.009 / 0.05, about 8.92 m.
    QCOMPARE(w.HyperFoc->text(), QStringLiteral("8.92 m"));
}

void HandlersTest::defaultsButtonRestoresInputsAndResults()
{
    TBase& w = *w_;
    choose(w.Format, 12);
    w.FrmH->setText(QStringLiteral("1"));
    w.FrmV->setText(QStringLiteral("2"));
    choose(w.Focale, 21);
    w.FocDiff->setText(QStringLiteral("35"));
    choose(w.Ouverture, 2);
    w.Distance->setText(QStringLiteral("3"));
    // Mode 2 is passed through to fill in the photosite boxes. The test then stops in mode 1, so
    // that the button has both a mode and a visible CConf to undo.
    w.CalculCoC->setItemIndex(2);
    w.TaillePhS->setText(QStringLiteral("0.004"));
    w.CoeffPhS->setText(QStringLiteral("2"));
    w.CalculCoC->setItemIndex(1);
    w.CConf->setText(QStringLiteral("0.02"));

    QTest::mouseClick(w.ValDef, Qt::LeftButton);

    QCOMPARE(w.Format->currentIndex(), 8);
    QCOMPARE(w.Format->currentText(), QStringLiteral("24 x 36 mm [35 mm]"));
    QCOMPARE(w.Focale->currentIndex(), 11);
    QCOMPARE(w.Ouverture->currentIndex(), 5);
    QCOMPARE(w.Distance->text(), QStringLiteral("10"));
    QCOMPARE(w.CalculCoC->itemIndex(), 0);
    QCOMPARE(w.CoeffPhS->text(), QStringLiteral("1.5"));
    // Left as they were, but disabled or hidden as the defaults require.
    QCOMPARE(w.FocDiff->text(), QStringLiteral("35"));
    QCOMPARE(w.FrmH->text(), QStringLiteral("1"));
    QCOMPARE(w.FrmV->text(), QStringLiteral("2"));
    QCOMPARE(w.CConf->text(), QStringLiteral("0.02"));
    QCOMPARE(w.TaillePhS->text(), QStringLiteral("0.004"));
    QVERIFY(!w.FocDiff->isEnabled());
    QVERIFY(!w.FrmH->isEnabled());
    QVERIFY(!w.CConf->isVisible());
    QVERIFY(!w.TaillePhS->isVisible());
    QVERIFY(w.CercleConf->isVisible());
    QCOMPARE(resultTexts(), workedExampleTexts());
}

void HandlersTest::defaultsButtonWhenNoInputChanges()
{
    // Distance already 10 and mode already Calculé: no change event comes
    // from the defaults, the button still shows their results.
    TBase& w = *w_;
    // select() recomputes nothing, so Calcul() is called to get the F/8 results. Once entry 5 is
    // selected again the inputs equal the defaults while 10.4 m stays on show, and the button has
    // to recompute by itself to correct it.
    w.Ouverture->select(6);
    w.Calcul();
    QCOMPARE(w.HyperFoc->text(), QStringLiteral("10.4 m"));
    w.Ouverture->select(5); // set by the program: nothing recomputes
    QCOMPARE(w.HyperFoc->text(), QStringLiteral("10.4 m"));

    w.ValDef->setFocus();
    QTest::keyClick(w.ValDef, Qt::Key_Return);
    QCOMPARE(resultTexts(), workedExampleTexts());
}

void HandlersTest::helpButtonAsksForThePageBesideTheProgram()
{
    // No page lies beside the test program: the launcher says so.
    QStringList warnings;
    // The former hook is put back before any check is made, because a failed check returns early
    // and would leave a hook that refers to the local list.
    const help::Warner previous = help::warner();
    help::warner() = [&warnings](const QString&, const QString& text) { warnings << text; };
    QTest::mouseClick(w_->Aide, Qt::LeftButton);
    help::warner() = previous;

    // The program's name with ".html" in place of its extension (".exe" on Windows).
    const QString page =
        QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + QStringLiteral(".html");
    QCOMPARE(warnings, QStringList{QStringLiteral("Le fichier \"%1\" n'a pas été trouvé").arg(page)});
    QVERIFY(w_->isVisible());
}

QTEST_MAIN(HandlersTest)
#include "tst_handlers.moc"
