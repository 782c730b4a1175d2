// The event rules of the control classes: which changes raise an event, how
// often, and when.
#include "tests/support/locale.h"
#include "tests/support/shown.h"
#include "tests/support/working_folder.h"
#include "window/controls.h"
#include "window/group_boxes.h"
#include "window/list_control.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <memory>
#include <stdexcept>

namespace {

// Counts the events of a control and remembers what the handler saw.
struct EventLog {
    // How often the handler ran. The tests compare it after each step, so it counts from the start
    // of the test and is not reset between steps.
    int count = 0;
    QObject* sender = nullptr;
    QString textSeen;
    // -1 means no selection, so the start value is -2: a handler that never ran cannot be taken
    // for one that saw an empty selection.
    int indexSeen = -2;
};

} // namespace

// The controls belong to host_ and live until cleanup(), while the EventLog their handlers write
// to is a local of the test. No step may therefore raise an event once the test function has
// returned.
class ControlsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { pinLocale(); }
    void init()
    {
        // The folder is there before the first widget is made and goes after the last one is gone,
        // so a control finds the same working folder all its life.
        directory_ = std::make_unique<InTemporaryDirectory>();
        QVERIFY(directory_->isValid());
        host_ = std::make_unique<QWidget>();
        // Large enough for the 304 x 126 radio group, so that the clicks fall inside the window.
        host_->resize(400, 300);
    }
    void cleanup()
    {
        // Destroys the controls too, since they are its children; the tests delete none of them.
        host_.reset();
        directory_.reset();
    }

    void editRaisesOnceDuringAssignmentOfADifferentText();
    void editTypingRaisesPerKeystroke();

    void comboSettingTheSelectionRaisesNothing_data();
    void comboSettingTheSelectionRaisesNothing();
    void comboTypedTextSelectsOnlyAnEqualEntry_data();
    void comboTypedTextSelectsOnlyAnEqualEntry();
    void comboNeverInsertsTypedText();
    void comboChoosingAnEntryRaisesOnce();

    void radioBeforeShownOnlyStores();
    void radioAfterShownRaisesOnceOnChange();
    void radioRefusesIndexOutOfRange_data();
    void radioRefusesIndexOutOfRange();
    void radioUserClick();

    void buttonEnterPressesFocusedButton_data();
    void buttonEnterPressesFocusedButton();

private:
    // The entries are chosen for the matching tests: "b" is an entry and also the beginning of
    // "bc", so a match by prefix would show.
    TComboBox* makeCombo(EventLog& log)
    {
        auto* combo = new TComboBox({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("bc")}, 5, host_.get());
        // The handler reads the control while the event is being raised, which lets the tests
        // check that the new state is in place by then and not only afterwards.
        combo->OnChange = [&log, combo](QObject* sender) {
            ++log.count;
            log.sender = sender;
            log.indexSeen = combo->currentIndex();
            log.textSeen = combo->currentText();
        };
        return combo;
    }

    TRadioGroup* makeRadio(EventLog& log)
    {
        auto* radio = new TRadioGroup(QStringLiteral("Mode"),
            {QStringLiteral("un"), QStringLiteral("deux"), QStringLiteral("trois")}, host_.get());
        radio->setGeometry(0, 0, 304, 126);
        // Reads the index during the event, as the list's handler does.
        radio->OnClick = [&log, radio](QObject* sender) {
            ++log.count;
            log.sender = sender;
            log.indexSeen = radio->itemIndex();
        };
        return radio;
    }

    // On the round indicator: only the indicator and the caption take clicks.
    static void clickEntry(TRadioGroup* radio, int index)
    {
        // Eight pixels from the left edge and halfway down: the middle of a wide button could fall
        // beyond its caption, where a click does nothing.
        QRadioButton* button = radio->button(index);
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(8, button->height() / 2));
    }

    // For tests that give or take the focus: a widget has it only in the active window. The others
    // need no more than an exposed window.
    void showActiveHost() { QVERIFY(showAndWaitActive(*host_)); }
    void showHost() { QVERIFY(showAndWaitExposed(*host_)); }

    std::unique_ptr<InTemporaryDirectory> directory_;
    // Declared after the folder and so destroyed before it, the same order as in cleanup().
    std::unique_ptr<QWidget> host_;
};

void ControlsTest::editRaisesOnceDuringAssignmentOfADifferentText()
{
    EventLog log;
    auto* edit = new TEdit(host_.get());
    edit->OnChange = [&log, edit](QObject* sender) {
        ++log.count;
        log.sender = sender;
        log.textSeen = edit->text();
    };

    edit->setText(QStringLiteral("10"));
    // Checked without running the event loop: the event is raised inside setText(), not queued.
    QCOMPARE(log.count, 1);
    QCOMPARE(log.sender, edit);
    QCOMPARE(log.textSeen, QStringLiteral("10")); // the new text is already in place

    edit->setText(QStringLiteral("10"));
    QCOMPARE(log.count, 1); // same text: nothing

    // Disabled and hidden boxes raise it all the same.
    edit->setEnabled(false);
    edit->hide();
    edit->setText(QStringLiteral("12"));
    QCOMPARE(log.count, 2);
    QCOMPARE(log.textSeen, QStringLiteral("12"));

    // Emptying the box is a change like any other, here from "12" to nothing.
    edit->clear();
    QCOMPARE(log.count, 3);
    QCOMPARE(log.textSeen, QString());
}

void ControlsTest::editTypingRaisesPerKeystroke()
{
    EventLog log;
    auto* edit = new TEdit(host_.get());
    edit->OnChange = [&log](QObject*) { ++log.count; };
    showHost();
    QTest::keyClicks(edit, QStringLiteral("1.5"));
    // One event for each of "1", "1." and "1.5".
    QCOMPARE(log.count, 3);
    // Puts the cursor between the point and the 5, so that the Backspace below removes the point
    // and leaves "15".
    QTest::keyClick(edit, Qt::Key_Left); // moves the cursor, changes nothing
    QCOMPARE(log.count, 3);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(log.count, 4);
    QCOMPARE(edit->text(), QStringLiteral("15"));
}

void ControlsTest::comboSettingTheSelectionRaisesNothing_data()
{
    QTest::addColumn<bool>("asQComboBox"); // through QComboBox::setCurrentIndex, which has no range rule
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("expectedText");
    // The box starts on entry 1, "b"; it has three entries.
    QTest::newRow("an entry") << false << 2 << 2 << QStringLiteral("bc");
    QTest::newRow("the same entry") << false << 1 << 1 << QStringLiteral("b");
    QTest::newRow("-1 clears") << false << -1 << -1 << QString();
    // select() leaves the entry alone for an index out of range; Qt's own setter, in the last
    // rows, clears the selection instead.
    QTest::newRow("below -1 is ignored") << false << -2 << 1 << QStringLiteral("b");
    QTest::newRow("the entry count is ignored") << false << 3 << 1 << QStringLiteral("b");
    QTest::newRow("far beyond is ignored") << false << 99 << 1 << QStringLiteral("b");
    QTest::newRow("as a QComboBox, an entry") << true << 2 << 2 << QStringLiteral("bc");
    QTest::newRow("as a QComboBox, below -1 clears") << true << -2 << -1 << QString();
    QTest::newRow("as a QComboBox, the entry count clears") << true << 3 << -1 << QString();
}

void ControlsTest::comboSettingTheSelectionRaisesNothing()
{
    QFETCH(bool, asQComboBox);
    QFETCH(int, index);
    QFETCH(int, expected);
    QFETCH(QString, expectedText);
    EventLog log;
    TComboBox* combo = makeCombo(log);
    // Starting on entry 1 tells the outcomes apart: an ignored index leaves 1, a cleared selection
    // gives -1.
    combo->select(1);
    // setCurrentIndex() is not virtual, so the cast to the base class reaches Qt's own version
    // even if the derived class has one of the same name.
    if (asQComboBox)
        static_cast<QComboBox*>(combo)->setCurrentIndex(index);
    else
        combo->select(index);
    QCOMPARE(combo->currentIndex(), expected);
    QCOMPARE(combo->currentText(), expectedText);
    // The editable part is a widget of its own, whose text has to follow the selection as well.
    QCOMPARE(combo->lineEdit()->text(), expectedText);
    QCOMPARE(log.count, 0);
}

void ControlsTest::comboTypedTextSelectsOnlyAnEqualEntry_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("expected");
    QTest::addColumn<int>("keystrokes");
    // The selection follows each key: "b" selects entry 1, then "bc" entry 2.
    QTest::newRow("equal to an entry") << QStringLiteral("bc") << 2 << 2;
    // Entry 1 by equality; "bc", which merely begins the same way, is neither selected nor
    // completed.
    QTest::newRow("prefix of two entries") << QStringLiteral("b") << 1 << 1;
    QTest::newRow("other case") << QStringLiteral("BC") << -1 << 2;
    QTest::newRow("no entry") << QStringLiteral("bcd") << -1 << 3;
    // "a" selects entry 0 and the blank takes the selection away again: the text is compared
    // without trimming.
    QTest::newRow("blank after an entry") << QStringLiteral("a ") << -1 << 2;
}

void ControlsTest::comboTypedTextSelectsOnlyAnEqualEntry()
{
    QFETCH(QString, typed);
    QFETCH(int, expected);
    QFETCH(int, keystrokes);
    EventLog log;
    TComboBox* combo = makeCombo(log);
    combo->select(0);
    showActiveHost();
    combo->setFocus();
    // The first key then replaces the "a" of entry 0 instead of being added to it.
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), typed);
    QCOMPARE(log.count, keystrokes); // each keystroke raises the change event
    QCOMPARE(log.sender, combo);
    QCOMPARE(combo->currentIndex(), expected);
    QCOMPARE(log.indexSeen, expected);     // already selected when the handler runs
    QCOMPARE(combo->currentText(), typed); // the typed text stays as typed
    // Selecting an entry while typing must not move the cursor or the next key would land in the
    // wrong place.
    QCOMPARE(combo->lineEdit()->cursorPosition(), typed.size());

    // Enter and leaving the box change nothing, whatever Qt would match
    // without regard to case.
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    // Return is not a way out of the box: the focus stays until it is taken away below.
    QVERIFY(combo->hasFocus());
    combo->clearFocus();
    QCOMPARE(combo->currentIndex(), expected);
    QCOMPARE(combo->currentText(), typed);
    QCOMPARE(log.count, keystrokes);
}

void ControlsTest::comboNeverInsertsTypedText()
{
    EventLog log;
    TComboBox* combo = makeCombo(log);
    showActiveHost();
    combo->setFocus();
    QTest::keyClicks(combo->lineEdit(), QStringLiteral("zz"));
    // In an editable QComboBox, Return adds the typed text to the list by default; this is the key
    // that would do it.
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    combo->clearFocus();
    QCOMPARE(combo->count(), 3);
    QCOMPARE(combo->findText(QStringLiteral("zz")), -1);
}

void ControlsTest::comboChoosingAnEntryRaisesOnce()
{
    EventLog log;
    TComboBox* combo = makeCombo(log);
    combo->select(0);
    showHost();
    // With the list closed, the Down key moves straight to the next entry, from 0 to 1. Unlike
    // select(), this is the user's choice and raises the event.
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(log.count, 1);
    QCOMPARE(log.sender, combo);
    QCOMPARE(log.indexSeen, 1);
    QCOMPARE(log.textSeen, QStringLiteral("b"));
}

void ControlsTest::radioBeforeShownOnlyStores()
{
    EventLog log;
    TRadioGroup* radio = makeRadio(log);
    QCOMPARE(radio->itemIndex(), -1);
    // Two different values, neither of which raises the event; the last one stands.
    radio->setItemIndex(2);
    radio->setItemIndex(0);
    QCOMPARE(radio->itemIndex(), 0);
    QVERIFY(radio->button(0)->isChecked());
    QCOMPARE(log.count, 0);

    // Shown later, it raises nothing for what was stored before.
    showHost();
    QCOMPARE(log.count, 0);
}

void ControlsTest::radioAfterShownRaisesOnceOnChange()
{
    EventLog log;
    TRadioGroup* radio = makeRadio(log);
    // Stored before the window is shown and so not counted: the first event below is number 1.
    radio->setItemIndex(0);
    showHost();

    radio->setItemIndex(2);
    QCOMPARE(log.count, 1);
    QCOMPARE(log.sender, radio);
    QCOMPARE(log.indexSeen, 2); // during the assignment, the new index in place
    QVERIFY(radio->button(2)->isChecked());

    radio->setItemIndex(2);
    QCOMPARE(log.count, 1); // same index: nothing

    // -1 is a valid index here and means no entry. Going there is a change and raises the event,
    // even though no button ends up checked.
    radio->setItemIndex(-1);
    QCOMPARE(log.count, 2);
    QCOMPARE(radio->itemIndex(), -1);
    for (int i = 0; i < radio->count(); ++i)
        QVERIFY(!radio->button(i)->isChecked());

    // After having been cleared, the group takes an entry again and raises the event as before.
    radio->setItemIndex(1);
    QCOMPARE(log.count, 3);
    QVERIFY(radio->button(1)->isChecked());
}

void ControlsTest::radioRefusesIndexOutOfRange_data()
{
    QTest::addColumn<bool>("shown");
    QTest::addColumn<int>("index");
    QTest::newRow("below -1, before shown") << false << -2;
    // With three entries the valid indexes run from -1 to 2, so 3 is the first one refused.
    QTest::newRow("entry count, before shown") << false << 3;
    QTest::newRow("below -1, shown") << true << -5;
    QTest::newRow("entry count, shown") << true << 3;
}

void ControlsTest::radioRefusesIndexOutOfRange()
{
    QFETCH(bool, shown);
    QFETCH(int, index);
    EventLog log;
    TRadioGroup* radio = makeRadio(log);
    radio->setItemIndex(1);
    if (shown)
        showHost();
    // Where the list ignores such an index, the group throws. It does so before changing anything:
    // the old entry stays, its button stays checked and no event is raised, shown or not.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, radio->setItemIndex(index));
    QCOMPARE(radio->itemIndex(), 1);
    QVERIFY(radio->button(1)->isChecked());
    QCOMPARE(log.count, 0);
}

void ControlsTest::radioUserClick()
{
    EventLog log;
    TRadioGroup* radio = makeRadio(log);
    radio->setItemIndex(0);
    showHost();

    // A click that changes nothing raises nothing, in keeping with setItemIndex() given the same
    // index.
    clickEntry(radio, 0);
    QCOMPARE(log.count, 0); // the entry already selected
    QCOMPARE(radio->itemIndex(), 0);

    clickEntry(radio, 1);
    QCOMPARE(log.count, 1);
    QCOMPARE(log.sender, radio);
    QCOMPARE(log.indexSeen, 1);
    QCOMPARE(radio->itemIndex(), 1);
    // Checking one entry must uncheck the other: the index alone would not show two buttons
    // checked at once.
    QVERIFY(!radio->button(0)->isChecked());
}

void ControlsTest::buttonEnterPressesFocusedButton_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("clicks");
    QTest::newRow("Return") << int(Qt::Key_Return) << 1;
    QTest::newRow("Enter") << int(Qt::Key_Enter) << 1;
    QTest::newRow("Space") << int(Qt::Key_Space) << 1;
    // The counterexample: not every key presses the button.
    QTest::newRow("Escape") << int(Qt::Key_Escape) << 0;
}

void ControlsTest::buttonEnterPressesFocusedButton()
{
    QFETCH(int, key);
    QFETCH(int, clicks);
    EventLog log;
    auto* button = new TBitBtn(QStringLiteral("Fermer"), QIcon(), host_.get());
    button->OnClick = [&log](QObject* sender) {
        ++log.count;
        log.sender = sender;
    };
    // Neither default nor auto-default, so Return and Enter have to be handled by the button
    // itself and not by a dialog looking for its default button.
    QVERIFY(!button->isDefault());
    QVERIFY(!button->autoDefault());
    showHost();
    // The key is sent straight to the button, so the window need not be active.
    QTest::keyClick(button, Qt::Key(key));
    QCOMPARE(log.count, clicks);
    // Without a click the handler never ran and the sender is still null.
    if (clicks > 0)
        QCOMPARE(log.sender, button);
}

// Supplies the main function with a QApplication; the .moc file follows because the test class is
// declared in this source file.
QTEST_MAIN(ControlsTest)
#include "tst_controls.moc"
