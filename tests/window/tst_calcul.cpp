// The computation in the window: the catalogues it takes, the boxes that show
// its results, those that a failed zone empties and colours, and the members
// that carry over to the next computation, on a window that is created but
// never shown. What the results are is for the optics tests to say.
#include "tests/support/controls.h"
#include "tests/support/fresh_window.h"
#include "tests/support/locale.h"
#include "tests/support/worked_example.h"
#include "window/base.h"

#include "optics/catalogues.h"

#include <QTest>

#include <cmath>
#include <map>

namespace {

const QString kOld = QStringLiteral("ancien");

// "Box=text" pairs.
void setTexts(TBase& w, const QStringList& assignments)
{
    for (const QString& assignment : assignments) {
        const qsizetype equals = assignment.indexOf('=');
        control<TEdit>(w, assignment.left(equals))->setText(assignment.mid(equals + 1));
    }
}

void selectInputs(TBase& w, int format, int focale, int ouverture, int mode)
{
    w.Format->select(format);
    w.Focale->select(focale);
    w.Ouverture->select(ouverture);
    w.CalculCoC->setItemIndex(mode);
}

// So that any text found afterwards was written by the next computation.
void markResultsOld(TBase& w)
{
    for (TEdit* box : w.resultBoxes())
        box->setText(kOld);
}

} // namespace

class CalculTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { pinLocale(); }
    void init() { QVERIFY(w_.open()); }
    void cleanup() { w_.close(); }

    void catalogues();
    void creationShowsTheResultsOfTheDefaults();
    void zoneAFailureEmptiesEveryResultNotWritten_data();
    void zoneAFailureEmptiesEveryResultNotWritten();
    void zoneBFailureEmptiesTheDistanceResults();
    void nextComputationResetsEveryBackground();
    void otherFormatGoesToItsSlot();
    void noModeKeepsThePreviousCircle();

private:
    FreshWindow w_;
};

// The window's names reach the calculator's catalogues, one element per
// entry of each list (their numbers, entry by entry: tst_catalogues).
void CalculTest::catalogues()
{
    TBase& w = *w_;
    QCOMPARE(w.IndexAutreFormat, optics::kOtherFormatIndex);
    QCOMPARE(w.IndexAutreFormat, w.Format->count() - 1);
    QCOMPARE(w.Index24x36, optics::kFullFrameIndex);
    QCOMPARE(int(w.LargeurCapteur.size()), w.Format->count());
    QCOMPARE(int(w.HauteurCapteur.size()), w.Format->count());
    QCOMPARE(int(w.DiagCapteur.size()), w.Format->count());
    QCOMPARE(int(w.ValeurFocale.size()), w.Focale->count());
    QCOMPARE(int(w.ValeurOuverture.size()), w.Ouverture->count());
    QVERIFY(w.DiagCapteur[optics::kOtherFormatIndex] == 0.0L);
    QVERIFY(w.ValeurFocale[optics::kOtherFocalIndex] == 0.0L);
    // Diagonals that extended precision gets exactly.
    QVERIFY(w.DiagCapteur[8] == std::sqrt(1872.0L));
    QVERIFY(w.DiagCapteur[4] == 8.0L);
    QVERIFY(w.DiagCapteur[6] == 11.0L);
}

void CalculTest::creationShowsTheResultsOfTheDefaults()
{
    TBase& w = *w_;
    const QStringList texts = workedExampleTexts();
    const auto boxes = w.resultBoxes();
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        QCOMPARE(boxes[i]->text(), texts[int(i)]);
        QCOMPARE(boxes[i]->background(), clCream);
    }
}

void CalculTest::zoneAFailureEmptiesEveryResultNotWritten_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("focale");
    QTest::addColumn<int>("ouverture");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QStringList>("written"); // "Box=text" shown by this run

    QTest::newRow("other focal empty: nothing written")
        << optics::kFullFrameIndex << optics::kOtherFocalIndex << 5 << 0 << QStringList{"FocDiff="} << QStringList{};
    QTest::newRow("no aperture selected: three written")
        << optics::kFullFrameIndex << 11 << -1 << 0 << QStringList{}
        << workedExampleShown({"FocEquival", "VitesseMin", "CercleConf"});
}

void CalculTest::zoneAFailureEmptiesEveryResultNotWritten()
{
    QFETCH(int, format);
    QFETCH(int, focale);
    QFETCH(int, ouverture);
    QFETCH(int, mode);
    QFETCH(QStringList, inputs);
    QFETCH(QStringList, written);
    TBase& w = *w_;
    selectInputs(w, format, focale, ouverture, mode);
    setTexts(w, inputs);
    markResultsOld(w);
    w.Calcul();

    std::map<QString, QString> expected;
    for (const QString& pair : written)
        expected[pair.section('=', 0, 0)] = pair.section('=', 1);
    for (TEdit* box : w.resultBoxes()) {
        const QString name = box->objectName();
        if (expected.count(name)) {
            QCOMPARE(box->text(), expected[name]);
            QCOMPARE(box->background(), clCream);
        } else {
            QVERIFY2(box->text().isEmpty(), qPrintable(name + ": " + box->text()));
            QVERIFY2(box->background() == clFailedZone, qPrintable(name));
        }
    }
}

void CalculTest::zoneBFailureEmptiesTheDistanceResults()
{
    TBase& w = *w_;
    // The defaults computed at creation, then a new aperture with a distance
    // that cannot be read.
    const long double hyperM = w.HyperM;
    const long double distanceM = w.DistanceM;
    const long double procheM = w.ProcheM;
    const long double loinM = w.LoinM;
    w.Ouverture->select(6);
    w.Distance->setText(QStringLiteral("dix"));
    markResultsOld(w);
    w.Calcul();

    // Zone A still shows its new results; the distance results go.
    QCOMPARE(w.HyperFoc->text(), QStringLiteral("10.4 m"));
    for (TEdit* box : {w.CercleConf, w.FocEquival, w.VitesseMin})
        QCOMPARE(box->text(), workedExampleText(box->objectName()));
    for (TEdit* box : {w.HyperFoc, w.CercleConf, w.FocEquival, w.VitesseMin})
        QCOMPARE(box->background(), clCream);
    for (TEdit* box : {w.Gr, w.ChObjH, w.ChObjV, w.DistMin, w.DistMax, w.Profchamp}) {
        QVERIFY2(box->text().isEmpty(), qPrintable(box->objectName()));
        QCOMPARE(box->background(), clFailedZone);
    }
    // The lens's quantities are new, the distance's those of the creation.
    QVERIFY(w.HyperM != hyperM);
    QVERIFY(w.DistanceM == distanceM);
    QVERIFY(w.ProcheM == procheM);
    QVERIFY(w.LoinM == loinM);
}

void CalculTest::nextComputationResetsEveryBackground()
{
    TBase& w = *w_;
    w.Focale->select(optics::kOtherFocalIndex);
    w.Calcul(); // FocDiff empty: zone A fails
    QCOMPARE(w.VitesseMin->background(), clFailedZone);
    QCOMPARE(w.Gr->background(), clFailedZone);

    w.FocDiff->setText(QStringLiteral("50"));
    w.Calcul();
    for (TEdit* box : w.resultBoxes())
        QCOMPARE(box->background(), clCream);
    QCOMPARE(w.Profchamp->text(), workedExampleText("Profchamp"));
}

void CalculTest::otherFormatGoesToItsSlot()
{
    TBase& w = *w_;
    constexpr int other = optics::kOtherFormatIndex;
    constexpr int fullFrame = optics::kFullFrameIndex;
    w.Format->select(other);
    w.FrmH->setText(QStringLiteral("36"));
    w.FrmV->setText(QStringLiteral("24"));
    w.Calcul();
    QVERIFY(w.LargeurCapteur[other] == 36.0L);
    QVERIFY(w.HauteurCapteur[other] == 24.0L);
    QVERIFY(w.DiagCapteur[other] == w.DiagCapteur[fullFrame]);

    // The width is kept as soon as it is read, though the height fails. (Each
    // text computes as it changes: the height goes first.)
    w.FrmV->setText(QStringLiteral("-24"));
    w.FrmH->setText(QStringLiteral("30"));
    w.Calcul();
    QCOMPARE(w.FocEquival->background(), clFailedZone);
    QVERIFY(w.LargeurCapteur[other] == 30.0L);
    QVERIFY(w.HauteurCapteur[other] == 24.0L);
    QVERIFY(w.DiagCapteur[other] == w.DiagCapteur[fullFrame]);
    // The full frame's own entry stays as it is.
    QVERIFY(w.LargeurCapteur[fullFrame] == optics::kFormats[fullFrame].width);
    QVERIFY(w.HauteurCapteur[fullFrame] == optics::kFormats[fullFrame].height);
}

void CalculTest::noModeKeepsThePreviousCircle()
{
    TBase& w = *w_;
    w.CalculCoC->setItemIndex(1);
    w.CConf->setText(QStringLiteral("0.05"));
    w.Calcul();
    QCOMPARE(w.CercleConf->text(), QStringLiteral("0.0500 mm"));

    w.CalculCoC->setItemIndex(-1);
    w.CConf->setText(QStringLiteral("pas lu"));
    markResultsOld(w);
    w.Calcul();
    QCOMPARE(w.CercleConf->text(), QStringLiteral("0.0500 mm"));
    QCOMPARE(w.CercleConf->background(), clCream);
    QCOMPARE(w.HyperFoc->text(), QStringLiteral("8.92 m")); // 2500 / (5.6 x 1000 x 0.05)
}

QTEST_MAIN(CalculTest)
#include "tst_calcul.moc"
