// The computation: catalogues, results, the two failure zones and what each
// shows, on a window that is created but never shown.
#include "optics/checked_real.h"
#include "tests/support/controls.h"
#include "tests/support/locale.h"
#include "tests/support/working_folder.h"
#include "window/base.h"

#include <QTest>

#include <cmath>
#include <limits>
#include <map>
#include <memory>

namespace {

const QString kOld = QStringLiteral("ancien");

TEdit* edit(TBase& w, const QString& name)
{
    return control<TEdit>(w, name);
}

// "Box=text" pairs.
void setTexts(TBase& w, const QStringList& assignments)
{
    for (const QString& assignment : assignments) {
        const qsizetype equals = assignment.indexOf('=');
        edit(w, assignment.left(equals))->setText(assignment.mid(equals + 1));
    }
}

void selectInputs(TBase& w, int format, int focale, int ouverture, int mode)
{
    w.Format->setCurrentIndex(format);
    w.Focale->setCurrentIndex(focale);
    w.Ouverture->setCurrentIndex(ouverture);
    w.CalculCoC->setItemIndex(mode);
}

// So that any text found afterwards was written by the next computation.
void markResultsOld(TBase& w)
{
    for (TEdit* box : w.resultBoxes())
        box->setText(kOld);
}

QString boxName(const TBase&, const TEdit* box)
{
    return box->objectName();
}

} // namespace

class CalculTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { pinLocale(); }
    void init()
    {
        directory_ = std::make_unique<InTemporaryDirectory>();
        QVERIFY(directory_->isValid());
        w_ = std::make_unique<TBase>();
    }
    void cleanup()
    {
        w_.reset();
        directory_.reset();
    }

    void catalogues();
    void workedExample_data();
    void workedExample();
    void distances_data();
    void distances();
    void zoneBFailure_data();
    void zoneBFailure();
    void zoneAFailureEmptiesEveryResultNotWritten_data();
    void zoneAFailureEmptiesEveryResultNotWritten();
    void nextComputationResetsEveryBackground();
    void shutterTime_data();
    void shutterTime();
    void photositeCircle();
    void otherFormatLikeTheFullFrame();
    void equivalentFocalShowsFullValue();
    void noModeKeepsThePreviousCircle();
    void checkedArithmetic();
    void roundingTiesToEven_data();
    void roundingTiesToEven();
    void roundingBeyond64BitsFails();

private:
    std::unique_ptr<InTemporaryDirectory> directory_;
    std::unique_ptr<TBase> w_;
};

void CalculTest::catalogues()
{
    TBase& w = *w_;
    QCOMPARE(w.IndexAutreFormat, 12);
    QCOMPARE(w.Index24x36, 8);
    QCOMPARE(int(w.LargeurCapteur.size()), w.Format->count());
    QCOMPARE(int(w.HauteurCapteur.size()), 13);
    QCOMPARE(int(w.DiagCapteur.size()), 13);
    QCOMPARE(int(w.ValeurFocale.size()), w.Focale->count());
    QCOMPARE(int(w.ValeurOuverture.size()), w.Ouverture->count());
    QVERIFY(w.DiagCapteur[8] == std::sqrt(1872.0L));
    QVERIFY(w.DiagCapteur[4] == 8.0L);
    QVERIFY(w.DiagCapteur[6] == 11.0L);
    // The typed entries are not in the catalogues.
    QVERIFY(w.DiagCapteur[12] == 0.0L);
    QVERIFY(w.ValeurFocale[21] == 0.0L);
    // Nominal values in extended precision, not double ones.
    QVERIFY(w.ValeurOuverture[1] == 1.4L);
    QVERIFY(w.ValeurOuverture[5] == 5.6L);
    QVERIFY(w.LargeurCapteur[7] == 22.7L);
    QVERIFY(w.HauteurCapteur[7] == 15.1L);
    QVERIFY(w.ValeurFocale[20] == 400.0L);
}

void CalculTest::workedExample_data()
{
    QTest::addColumn<int>("ouverture");
    QTest::addColumn<QStringList>("texts"); // in the order of resultBoxes()
    QTest::newRow("defaults, F/5,6") << 5
                                     << QStringList{"14.8 m", "0.00502", "7.1 m", "4.7 m", "5.99 m", "30.1 m",
                                            "24.186 m", "0.0300 mm", "50 mm", "1/55 s"};
    QTest::newRow("F/8") << 6
                         << QStringList{"10.4 m", "0.00502", "7.1 m", "4.7 m", "5.11 m", "223. m", "218.100 m",
                                "0.0300 mm", "50 mm", "1/55 s"};
}

void CalculTest::workedExample()
{
    QFETCH(int, ouverture);
    QFETCH(QStringList, texts);
    TBase& w = *w_;
    // The window computed once at creation, with the defaults.
    if (ouverture != w.Ouverture->currentIndex()) {
        w.Ouverture->setCurrentIndex(ouverture);
        w.Calcul();
    }
    const auto boxes = w.resultBoxes();
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        QCOMPARE(boxes[i]->text(), texts[int(i)]);
        QCOMPARE(boxes[i]->background(), clCream);
    }
}

void CalculTest::distances_data()
{
    QTest::addColumn<int>("focale");
    QTest::addColumn<int>("ouverture");
    QTest::addColumn<QString>("distance");
    QTest::addColumn<QString>("distMax"); // "" for any finite limit in metres
    QTest::addColumn<QString>("profchamp");
    // With 50 mm at F/5,6 the hyperfocal distance is 14.880952... m.
    QTest::newRow("hyperfocal plus the focal length") << 11 << 5 << "14.930952380952381"
                                                      << "Infini"
                                                      << "Infinie";
    QTest::newRow("beyond the hyperfocal distance") << 11 << 5 << "1000"
                                                    << "Infini"
                                                    << "Infinie";
    QTest::newRow("just below the hyperfocal distance") << 11 << 5 << "14.88"
                                                        << ""
                                                        << "";
    QTest::newRow("just beyond the focal length") << 11 << 5 << "0.0501"
                                                  << ""
                                                  << "< 1 mm";
    QTest::newRow("limits closer than a millimetre") << 20 << 0 << "0.41"
                                                     << ""
                                                     << "< 1 mm";
    QTest::newRow("blanks around") << 11 << 5 << " 10 "
                                   << "30.1 m"
                                   << "24.186 m";
}

void CalculTest::distances()
{
    QFETCH(int, focale);
    QFETCH(int, ouverture);
    QFETCH(QString, distance);
    QFETCH(QString, distMax);
    QFETCH(QString, profchamp);
    TBase& w = *w_;
    w.Focale->setCurrentIndex(focale);
    w.Ouverture->setCurrentIndex(ouverture);
    w.Distance->setText(distance);
    markResultsOld(w);
    w.Calcul();

    for (TEdit* box : w.resultBoxes()) {
        QVERIFY2(!box->text().isEmpty() && box->text() != kOld, qPrintable(boxName(w, box)));
        QCOMPARE(box->background(), clCream);
    }
    if (distMax.isEmpty()) {
        QVERIFY(w.DistMax->text().endsWith(" m"));
        QVERIFY(w.LoinM > w.DistanceM);
    } else {
        QCOMPARE(w.DistMax->text(), distMax);
    }
    if (profchamp.isEmpty())
        QVERIFY(w.Profchamp->text().endsWith(" m"));
    else
        QCOMPARE(w.Profchamp->text(), profchamp);
    QVERIFY(w.ProcheM < w.DistanceM);
}

void CalculTest::zoneBFailure_data()
{
    QTest::addColumn<QString>("distance");
    QTest::newRow("comma") << "0,5";
    QTest::newRow("empty") << "";
    QTest::newRow("not a number") << "dix";
    QTest::newRow("at the focal length") << "0.05";
    QTest::newRow("negative") << "-3";
    QTest::newRow("zero") << "0";
}

void CalculTest::zoneBFailure()
{
    QFETCH(QString, distance);
    TBase& w = *w_;
    w.Distance->setText(distance);
    markResultsOld(w);
    w.Calcul();

    // Zone A still shows its new results; the distance results go.
    QCOMPARE(w.HyperFoc->text(), QStringLiteral("14.8 m"));
    QCOMPARE(w.CercleConf->text(), QStringLiteral("0.0300 mm"));
    QCOMPARE(w.FocEquival->text(), QStringLiteral("50 mm"));
    QCOMPARE(w.VitesseMin->text(), QStringLiteral("1/55 s"));
    for (TEdit* box : {w.HyperFoc, w.CercleConf, w.FocEquival, w.VitesseMin})
        QCOMPARE(box->background(), clCream);
    for (TEdit* box : {w.Gr, w.ChObjH, w.ChObjV, w.DistMin, w.DistMax, w.Profchamp}) {
        QVERIFY2(box->text().isEmpty(), qPrintable(boxName(w, box)));
        QCOMPARE(box->background(), clEchec);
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

    QTest::newRow("other focal empty") << 8 << 21 << 5 << 0 << QStringList{"FocDiff="} << QStringList{};
    QTest::newRow("other focal unreadable") << 8 << 21 << 5 << 0 << QStringList{"FocDiff=5O"} << QStringList{};
    QTest::newRow("other focal zero") << 8 << 21 << 5 << 0 << QStringList{"FocDiff=0"} << QStringList{};
    QTest::newRow("other focal negative") << 8 << 21 << 5 << 0 << QStringList{"FocDiff=-50"} << QStringList{};
    QTest::newRow("other format empty") << 12 << 11 << 5 << 0 << QStringList{"FrmH=", "FrmV="} << QStringList{};
    QTest::newRow("other format width zero") << 12 << 11 << 5 << 0 << QStringList{"FrmH=0", "FrmV=24"} << QStringList{};
    QTest::newRow("other format height negative")
        << 12 << 11 << 5 << 0 << QStringList{"FrmH=36", "FrmV=-24"} << QStringList{};
    QTest::newRow("other format both zero") << 12 << 11 << 5 << 0 << QStringList{"FrmH=0", "FrmV=0"} << QStringList{};
    QTest::newRow("imposed circle zero") << 8 << 10 << 5 << 1 << QStringList{"CConf=0"}
                                         << QStringList{"FocEquival=35 mm"};
    QTest::newRow("imposed circle negative")
        << 8 << 10 << 5 << 1 << QStringList{"CConf=-0.03"} << QStringList{"FocEquival=35 mm"};
    QTest::newRow("imposed circle with a comma")
        << 8 << 10 << 5 << 1 << QStringList{"CConf=0,03"} << QStringList{"FocEquival=35 mm"};
    QTest::newRow("photosite size zero") << 8 << 10 << 5 << 2 << QStringList{"TaillePhS=0", "CoeffPhS=1.5"}
                                         << QStringList{"FocEquival=35 mm"};
    QTest::newRow("photosite coefficient negative")
        << 8 << 10 << 5 << 2 << QStringList{"TaillePhS=0.0043", "CoeffPhS=-1"} << QStringList{"FocEquival=35 mm"};
    QTest::newRow("photosite coefficient empty")
        << 8 << 10 << 5 << 2 << QStringList{"TaillePhS=0.0043", "CoeffPhS="} << QStringList{"FocEquival=35 mm"};
    QTest::newRow("no format selected") << -1 << 11 << 5 << 0 << QStringList{} << QStringList{};
    QTest::newRow("no focal selected") << 8 << -1 << 5 << 0 << QStringList{} << QStringList{};
    QTest::newRow("no aperture selected")
        << 8 << 11 << -1 << 0 << QStringList{}
        << QStringList{"FocEquival=50 mm", "VitesseMin=1/55 s", "CercleConf=0.0300 mm"};
    QTest::newRow("equivalent focal beyond 64 bits")
        << 8 << 21 << 5 << 0 << QStringList{"FocDiff=1e19"} << QStringList{};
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
        const QString name = boxName(w, box);
        if (expected.count(name)) {
            QCOMPARE(box->text(), expected[name]);
            QCOMPARE(box->background(), clCream);
        } else {
            QVERIFY2(box->text().isEmpty(), qPrintable(name + ": " + box->text()));
            QVERIFY2(box->background() == clEchec, qPrintable(name));
        }
    }
}

void CalculTest::nextComputationResetsEveryBackground()
{
    TBase& w = *w_;
    w.Focale->setCurrentIndex(21);
    w.Calcul(); // FocDiff empty: zone A fails
    QCOMPARE(w.VitesseMin->background(), clEchec);
    QCOMPARE(w.Gr->background(), clEchec);

    w.FocDiff->setText(QStringLiteral("50"));
    w.Calcul();
    for (TEdit* box : w.resultBoxes())
        QCOMPARE(box->background(), clCream);
    QCOMPARE(w.Profchamp->text(), QStringLiteral("24.186 m"));
}

void CalculTest::shutterTime_data()
{
    QTest::addColumn<int>("focale");
    QTest::addColumn<QString>("focDiff");
    QTest::addColumn<QString>("circle"); // imposed; empty: computed from the format
    QTest::addColumn<QString>("expected");
    // Near ties, where a constant in double precision (0.00003 or 1.1) or
    // rounding half away from zero would show one more.
    QTest::newRow("15 mm") << 5 << ""
                           << ""
                           << "1/16 s";
    QTest::newRow("50 mm") << 11 << ""
                           << ""
                           << "1/55 s";
    QTest::newRow("other focal 95 mm") << 21 << "95"
                                       << ""
                                       << "1/104 s";
    QTest::newRow("other focal 175 mm") << 21 << "175"
                                        << ""
                                        << "1/192 s";
    // Slower than half a second the denominator rounds to 0: whole seconds.
    QTest::newRow("circle in micrometres, 1/0.055 s") << 11 << ""
                                                      << "30"
                                                      << "18 s";
    QTest::newRow("just faster than half a second") << 11 << ""
                                                    << "3.2"
                                                    << "1/1 s";
    QTest::newRow("just slower than half a second") << 11 << ""
                                                    << "3.4"
                                                    << "2 s";
    QTest::newRow("a week") << 11 << ""
                            << "1e6"
                            << "606061 s";
    QTest::newRow("seconds beyond 64 bits fail") << 11 << ""
                                                 << "1e3000"
                                                 << "";
}

void CalculTest::shutterTime()
{
    QFETCH(int, focale);
    QFETCH(QString, focDiff);
    QFETCH(QString, circle);
    QFETCH(QString, expected);
    TBase& w = *w_;
    w.Focale->setCurrentIndex(focale);
    w.FocDiff->setText(focDiff);
    if (!circle.isEmpty()) {
        w.CalculCoC->setItemIndex(1);
        w.CConf->setText(circle);
    }
    w.Calcul();
    QCOMPARE(w.VitesseMin->text(), expected);
    QCOMPARE(w.VitesseMin->background(), expected.isEmpty() ? clEchec : clCream);
}

void CalculTest::photositeCircle()
{
    TBase& w = *w_;
    w.CalculCoC->setItemIndex(2);
    w.TaillePhS->setText(QStringLiteral("0.0043"));
    w.CoeffPhS->setText(QStringLiteral("1.5"));
    w.Calcul();
    // The product lies just below 0.00645 and still shows 0.0065.
    QCOMPARE(w.CercleConf->text(), QStringLiteral("0.0065 mm"));
    QCOMPARE(w.CercleConf->background(), clCream);
    QVERIFY(w.CercleMm == 0.0043L * 1.5L);
}

void CalculTest::otherFormatLikeTheFullFrame()
{
    TBase& w = *w_;
    QStringList fullFrame;
    for (TEdit* box : w.resultBoxes())
        fullFrame << box->text();

    w.Format->setCurrentIndex(12);
    w.FrmH->setText(QStringLiteral("36"));
    w.FrmV->setText(QStringLiteral("24"));
    markResultsOld(w);
    w.Calcul();
    QStringList other;
    for (TEdit* box : w.resultBoxes())
        other << box->text();
    QCOMPARE(other, fullFrame);
    QVERIFY(w.DiagCapteur[12] == w.DiagCapteur[8]);
    QVERIFY(w.LargeurCapteur[12] == 36.0L);
    QVERIFY(w.HauteurCapteur[12] == 24.0L);
}

void CalculTest::equivalentFocalShowsFullValue()
{
    TBase& w = *w_;
    w.Focale->setCurrentIndex(21);
    w.FocDiff->setText(QStringLiteral("5000000000"));
    w.Calcul();
    QCOMPARE(w.FocEquival->text(), QStringLiteral("5000000000 mm"));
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

void CalculTest::checkedArithmetic()
{
    const CheckedReal zero = 0.0L;
    const CheckedReal one = 1.0L;
    QVERIFY_THROWS_EXCEPTION(ZoneFailure, one / zero);
    QVERIFY_THROWS_EXCEPTION(ZoneFailure, zero / zero);
    QVERIFY_THROWS_EXCEPTION(ZoneFailure, sqrt(CheckedReal(-1.0L)));
    QVERIFY_THROWS_EXCEPTION(ZoneFailure, CheckedReal(1e4000L) * 1e4000L);
    QVERIFY_THROWS_EXCEPTION(ZoneFailure, CheckedReal(1e4932L) + 1e4932L);
    // Underflow is no failure.
    QCOMPARE((CheckedReal(1e-4000L) * 1e-4000L).value(), 0.0L);
    // Operations go left to right, each in extended precision.
    QVERIFY((CheckedReal(1.1L) * 50.0L * 0.00003L * 1000.0L).value() == 1.1L * 50.0L * 0.00003L * 1000.0L);
}

void CalculTest::roundingTiesToEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("2.5") << 2.5 << qint64(2);
    QTest::newRow("3.5") << 3.5 << qint64(4);
    QTest::newRow("-2.5") << -2.5 << qint64(-2);
    QTest::newRow("0.5") << 0.5 << qint64(0);
    QTest::newRow("54.5000001") << 54.5000001 << qint64(55);
    QTest::newRow("-2^63") << -9223372036854775808.0 << std::numeric_limits<qint64>::min();
}

void CalculTest::roundingTiesToEven()
{
    QFETCH(double, value);
    QFETCH(qint64, expected);
    QCOMPARE(roundToInt64(CheckedReal(value)), expected);
}

void CalculTest::roundingBeyond64BitsFails()
{
    QVERIFY(roundToInt64(CheckedReal(9223372036854775807.0L)) == std::numeric_limits<qint64>::max());
    QVERIFY_THROWS_EXCEPTION(ZoneFailure, roundToInt64(CheckedReal(9223372036854775808.0L)));
    QVERIFY_THROWS_EXCEPTION(ZoneFailure, roundToInt64(CheckedReal(9223372036854775807.5L)));
    QVERIFY_THROWS_EXCEPTION(ZoneFailure, roundToInt64(CheckedReal(-9223372036854775809.0L)));
}

QTEST_MAIN(CalculTest)
#include "tst_calcul.moc"
