// The depth-of-field computation on its own: the ten result texts, the two
// failure zones and what each leaves, the quantities each works out and the
// circle it leaves to the next, and the checked arithmetic under it all. (No
// circle mode, the circle of the computation before: tst_calcul.)
#include "numbers/numbers.h"
#include "optics/calculator.h"
#include "optics/catalogues.h"
#include "optics/checked_real.h"
#include "tests/support/worked_example.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <map>
#include <utility>
#include <vector>

namespace {

// The names by which the cases choose a few of the catalogues' entries.
const std::map<QString, int> kFormatNames{
    {"6,6x8,8", 6}, {"24x36", optics::kFullFrameIndex}, {"autre", optics::kOtherFormatIndex}};
// Each number is an index into the focal list, not a length: 50 mm is entry 11. "autre" selects
// the entry whose length is typed in.
const std::map<QString, int> kFocalNames{
    {"15", 5}, {"35", 10}, {"50", 11}, {"400", 20}, {"autre", optics::kOtherFocalIndex}};
const std::map<QString, int> kApertureNames{{"1", 0}, {"5,6", 5}, {"8", 6}};
// The values go straight into Inputs::circleMode, so they have to follow the calculator's
// numbering of the modes.
const std::map<QString, int> kModeNames{{"calculé", 0}, {"imposé", 1}, {"photosite", 2}};

// The defaults (24 x 36, 50 mm, F/5,6, computed circle, 10 m), then
// "name=value" changes: an entry by its name above or "aucun", a text as typed.
optics::Inputs inputsWith(const QStringList& changes)
{
    using optics::Inputs;
    // Choices made in a list: the key before "=" leads to the int member to set and to the map
    // that turns an entry's name into its index.
    static const std::map<QString, std::pair<int Inputs::*, const std::map<QString, int>*>> entries{
        {"format", {&Inputs::format, &kFormatNames}},
        {"focal", {&Inputs::focal, &kFocalNames}},
        {"aperture", {&Inputs::aperture, &kApertureNames}},
        {"mode", {&Inputs::circleMode, &kModeNames}},
    };
    // Texts are stored exactly as written after "=", blanks and unreadable characters included, so
    // that the calculator's own reading of them is under test.
    static const std::map<QString, std::string Inputs::*> texts{
        {"typedFocal", &Inputs::typedFocal},
        {"typedWidth", &Inputs::typedWidth},
        {"typedHeight", &Inputs::typedHeight},
        {"imposedCircle", &Inputs::imposedCircle},
        {"photositeSize", &Inputs::photositeSize},
        {"photositeFactor", &Inputs::photositeFactor},
        {"distance", &Inputs::distance},
    };
    Inputs in;
    // Every case starts from a computation that succeeds, so a row lists just what makes it
    // differ.
    in.format = optics::kFullFrameIndex;
    in.focal = kFocalNames.at("50");
    in.aperture = kApertureNames.at("5,6");
    in.circleMode = 0;
    in.photositeFactor = "1.5";
    in.distance = "10";
    // Changes apply in order and the last one to a field wins. zoneBFailure() needs this when it
    // appends "distance=10" to a row that already sets a bad distance.
    for (const QString& change : changes) {
        // The split is at the first "=". "typedFocal=" gives the name typedFocal and an empty
        // value, which is how a row empties a field.
        const qsizetype equals = change.indexOf('=');
        const QString name = change.left(equals);
        const QString value = change.mid(equals + 1);
        if (const auto text = texts.find(name); text != texts.end()) {
            in.*text->second = value.toStdString();
        } else {
            // at() throws on a name found in neither map, so a misspelt field cannot pass as an
            // unchanged default.
            const auto& [member, names] = entries.at(name);
            // -1 stands for a list with nothing selected. It is handled before the lookup because
            // the maps have no "aucun" entry.
            if (value == QLatin1String("aucun"))
                in.*member = -1;
            else if (const auto entry = names->find(value); entry != names->end())
                in.*member = entry->second;
            else
                qFatal("no entry %s in %s", qPrintable(value), qPrintable(name));
        }
    }
    return in;
}

// The catalogues as the calculator builds them, and what the computations
// before left: a circle and other format's sides and diagonal that none here
// gives, so that those it changes show.
optics::Calculator earlier()
{
    optics::Calculator calculator;
    // The full frame's computed circle is 0.03 mm. Starting from that value would make the default
    // run look as if it had left the circle alone.
    calculator.carried = {.circleMm = 0.05L};
    // The three values must be nonzero and differ from what the rows type. A diagonal worked out
    // as 0 is expected to show as a change, and it would not if the slot still held its initial 0.
    // 8.5 is deliberately not the diagonal of 6.5 x 7.5, which is about 9.92.
    calculator.catalogues.widths[optics::kOtherFormatIndex] = 6.5L;
    calculator.catalogues.heights[optics::kOtherFormatIndex] = 7.5L;
    calculator.catalogues.diagonals[optics::kOtherFormatIndex] = 8.5L;
    return calculator;
}
// Both the starting state copied by computed() and the reference that changedQuantities() compares
// with. It has to stay const, or one case would alter the next.
const optics::Calculator kEarlier = earlier();

// The order here is the order in which changedQuantities() appends the names, so the expected
// lists must give width, height, diagonal.
const std::pair<QString, std::vector<long double> optics::Catalogues::*> kOtherFormatSlot[] = {
    {"otherWidth", &optics::Catalogues::widths},
    {"otherHeight", &optics::Catalogues::heights},
    {"otherDiagonal", &optics::Catalogues::diagonals},
};

// The catalogues keep sides and diagonals in parallel vectors. The member pointer picks the
// vector, the fixed index the typed format's entry.
long double otherFormatSide(const optics::Calculator& calculator, std::vector<long double> optics::Catalogues::*side)
{
    return (calculator.catalogues.*side)[optics::kOtherFormatIndex];
}

// The calculator is held by value next to the outcome because compute() changes it: the carried
// circle and the typed format's slot are read from it afterwards.
struct Run {
    optics::Outcome outcome;
    optics::Calculator calculator;
};

// The quantities worked out, the circle carried over if it changed, and the
// other format's slot where it changed.
QStringList changedQuantities(const Run& run)
{
    // Two kinds of evidence are mixed. Most quantities are optionals of this outcome, present once
    // worked out. The circle and the typed format persist in the calculator, so they count when
    // they differ from kEarlier. A circle recomputed to exactly 0.05 mm would therefore go
    // unnoticed.
    const optics::Quantities& worked = run.outcome.quantities;
    const std::pair<QString, bool> quantities[] = {
        {"focalMm", worked.focalMm.has_value()},
        {"circleMm", run.calculator.carried.circleMm != kEarlier.carried.circleMm},
        {"hyperfocalM", worked.hyperfocalM.has_value()},
        {"distanceM", worked.distanceM.has_value()},
        {"farM", worked.farM.has_value()},
        {"nearM", worked.nearM.has_value()},
    };
    QStringList changed;
    for (const auto& [name, isChanged] : quantities)
        if (isChanged)
            changed << name;
    const optics::Calculator& calculator = run.calculator;
    for (const auto& [name, side] : kOtherFormatSlot)
        if (otherFormatSide(calculator, side) != otherFormatSide(kEarlier, side))
            changed << name;
    return changed;
}

// The position of a name is used as the index of its text, so the order must match optics::Result
// and the number of names optics::ResultCount.
const char* const kResultNames[] = {
    "HyperFoc", "Gr", "ChObjH", "ChObjV", "DistMin", "DistMax", "Profchamp", "CercleConf", "FocEquival", "VitesseMin"};
// A visible marker keeps a result without a text distinct from one whose text is empty.
const QString kNone = QStringLiteral("(aucun)");

QString shown(const std::optional<std::string>& text)
{
    return text ? QString::fromStdString(*text) : kNone;
}

// In the order of the results; kNone for a text that is none.
QStringList shown(const optics::Outcome& outcome)
{
    QStringList texts;
    for (const auto& text : outcome.texts)
        texts << shown(text);
    return texts;
}

// "Result=text" pairs; the other results are none.
QStringList onlyShown(const QStringList& pairs)
{
    // Starting from all none makes the comparison strict: a result that appears without being
    // listed fails the test as much as a missing one.
    QStringList texts(optics::ResultCount, kNone);
    for (const QString& pair : pairs) {
        const qsizetype equals = pair.indexOf('=');
        // The searched value is a QString, so the comparison with each const char* is by
        // characters, not by address.
        const auto result = std::find(std::begin(kResultNames), std::end(kResultNames), pair.left(equals));
        if (result == std::end(kResultNames))
            qFatal("no result %s", qPrintable(pair.left(equals)));
        texts[result - std::begin(kResultNames)] = pair.mid(equals + 1);
    }
    return texts;
}

Run computed(const QStringList& changes)
{
    // A fresh copy of kEarlier for each call keeps runs independent, whatever the order of the
    // rows and even when a test computes twice.
    Run run{{}, kEarlier};
    run.outcome = run.calculator.compute(inputsWith(changes));
    return run;
}

} // namespace

// Qt Test calls each "_data" slot first to fill the rows, then the slot of the same name once per
// row. Most tests go through computed() and compare texts, failure zone and changed quantities;
// the last ones call the checked arithmetic directly.
class OpticsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before every test function and every row. The expected texts are written
    // with a point and no grouping, as in "0.0076 mm" and "606061 s".
    void init()
    {
        numbers::setDecimalSeparator('.');
        numbers::setThousandsSeparator("");
    }

    void workedExample_data();
    void workedExample();
    void farLimit_data();
    void farLimit();
    void resultText_data();
    void resultText();
    void zoneAFailure_data();
    void zoneAFailure();
    void zoneBFailure_data();
    void zoneBFailure();
    void photositeCircle();
    void otherFormatLikeTheFullFrame();
    void checkedArithmetic();
    void roundingTiesToEven_data();
    void roundingTiesToEven();
    void roundingBeyond64BitsFails();
};

void OpticsTest::workedExample_data()
{
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<QStringList>("texts"); // in the order of the results
    QTest::newRow("defaults, F/5,6") << QStringList{} << workedExampleTexts();
    // F/8 changes only what the aperture enters.
    QStringList atF8 = workedExampleTexts();
    // The hyperfocal distance is inversely proportional to the f-number: 14.881 m x 5.6 / 8 =
    // 10.417 m. The depth is the difference of the unrounded limits, about 223.214 - 5.115 =
    // 218.100 m; the two texts shown would give 217.89.
    atF8[optics::Hyperfocal] = "10.4 m";
    atF8[optics::NearLimit] = "5.11 m";
    atF8[optics::FarLimit] = "223. m";
    atF8[optics::DepthOfField] = "218.100 m";
    QTest::newRow("F/8") << QStringList{"aperture=8"} << atF8;
}

void OpticsTest::workedExample()
{
    QFETCH(QStringList, changes);
    QFETCH(QStringList, texts);
    const Run run = computed(changes);
    QCOMPARE(shown(run.outcome), texts);
    QCOMPARE(run.outcome.failed, optics::Zone::None);
    // The complete list for a run that succeeds with a finite far limit. The typed format's slot
    // is absent because the full frame is selected and must leave it untouched.
    QCOMPARE(changedQuantities(run), (QStringList{"focalMm", "circleMm", "hyperfocalM", "distanceM", "farM", "nearM"}));
}

void OpticsTest::farLimit_data()
{
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<QString>("distMax"); // "" for any finite limit in metres
    QTest::addColumn<QString>("profchamp");
    const auto row = [](const char* name, const QStringList& changes, const QString& distMax,
                         const QString& profchamp) { QTest::newRow(name) << changes << distMax << profchamp; };
    // With 50 mm at F/5,6 the hyperfocal distance is 14.880952... m.
    row("hyperfocal plus the focal length", {"distance=14.930952380952381"}, "Infini", "Infinie");
    // 50 mm at F/1 with a circle of 5/128 mm: exactly 64 m.
    row("at the hyperfocal distance", {"aperture=1", "mode=imposé", "imposedCircle=0.0390625", "distance=64"}, "Infini",
        "Infinie");
    // Infinity starts at the hyperfocal distance itself, as the row above shows with exactly 64 m:
    // 50 x 50 / (1 x 0.0390625) = 64000 mm, with no rounding to blur the limit.
    row("beyond the hyperfocal distance", {"distance=1000"}, "Infini", "Infinie");
    // Less than a millimetre short of 14.880952 m, yet the far limit must still be a finite number
    // of metres.
    row("just below the hyperfocal distance", {"distance=14.88"}, "", "");
    // A tenth of a millimetre beyond the 50 mm focal length. At 0.05 m exactly zone B fails, see
    // zoneBFailure_data().
    row("just beyond the focal length", {"distance=0.0501"}, "", "< 1 mm");
    row("limits closer than a millimetre", {"focal=400", "aperture=1", "distance=0.41"}, "", "< 1 mm");
    // Blanks around the number are accepted, so the texts are those of a plain 10.
    row("blanks around", {"distance= 10 "}, workedExampleText("DistMax"), workedExampleText("Profchamp"));
}

void OpticsTest::farLimit()
{
    QFETCH(QStringList, changes);
    QFETCH(QString, distMax);
    QFETCH(QString, profchamp);
    const Run run = computed(changes);
    const QStringList texts = shown(run.outcome);

    QCOMPARE(run.outcome.failed, optics::Zone::None);
    // A success leaves no result without a text, including at infinity, where "Infini" and
    // "Infinie" take the place of numbers.
    QVERIFY2(!texts.contains(kNone), qPrintable(texts.join(" | ")));
    if (distMax.isEmpty()) {
        QVERIFY(texts[optics::FarLimit].endsWith(" m"));
        // The comparison uses the unrounded quantities: with limits closer than a millimetre the
        // texts are too coarse to tell them apart.
        QVERIFY(*run.outcome.quantities.farM > *run.outcome.quantities.distanceM);
    } else {
        QCOMPARE(texts[optics::FarLimit], distMax);
        // No far limit is worked out at infinity.
        if (distMax == QLatin1String("Infini"))
            QVERIFY(!run.outcome.quantities.farM);
    }
    if (profchamp.isEmpty())
        QVERIFY(texts[optics::DepthOfField].endsWith(" m"));
    else
        QCOMPARE(texts[optics::DepthOfField], profchamp);
    // This holds for every row, since the near limit stays finite even when the far one is
    // infinite.
    QVERIFY(*run.outcome.quantities.nearM < *run.outcome.quantities.distanceM);
}

void OpticsTest::resultText_data()
{
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("expected"); // empty: zone A fails there, no text
    const auto row = [](const char* name, const QStringList& changes, optics::Result result, const QString& expected) {
        QTest::newRow(name) << changes << int(result) << expected;
    };
    // Near ties, where a constant in double precision (0.00003 or 1.1) or
    // rounding half away from zero would show one more.
    row("15 mm", {"focal=15"}, optics::SlowestShutter, "1/16 s");
    row("50 mm", {}, optics::SlowestShutter, workedExampleText("VitesseMin"));
    // 1.1 x 95 is about 104.5 and must give the even 104; likewise 1.1 x 175, about 192.5, gives
    // 192 in the next row.
    row("other focal 95 mm", {"focal=autre", "typedFocal=95"}, optics::SlowestShutter, "1/104 s");
    row("other focal 175 mm", {"focal=autre", "typedFocal=175"}, optics::SlowestShutter, "1/192 s");
    // Slower than half a second the denominator rounds to 0: whole seconds.
    row("circle in micrometres, 1/0.055 s", {"mode=imposé", "imposedCircle=30"}, optics::SlowestShutter, "18 s");
    // At 50 mm the denominator is 1.65 divided by the circle in millimetres. 1.65 / 3.2 = 0.516
    // rounds to 1, hence the odd-looking "1/1 s".
    row("just faster than half a second", {"mode=imposé", "imposedCircle=3.2"}, optics::SlowestShutter, "1/1 s");
    // 1.65 / 3.4 = 0.485 rounds to 0, which cannot be a denominator, so the inverse is shown: 3.4
    // / 1.65 = 2.06, that is 2 s.
    row("just slower than half a second", {"mode=imposé", "imposedCircle=3.4"}, optics::SlowestShutter, "2 s");
    row("a week", {"mode=imposé", "imposedCircle=1e6"}, optics::SlowestShutter, "606061 s");
    // 1e3000 is well within extended precision, so the circle is read without trouble; it is the
    // rounding of the seconds to a 64-bit integer that fails.
    row("seconds beyond 64 bits fail", {"mode=imposé", "imposedCircle=1e3000"}, optics::SlowestShutter, "");
    row("equivalent focal beyond 32 bits, in full", {"focal=autre", "typedFocal=5000000000"}, optics::EquivalentFocal,
        "5000000000 mm");
    // A smaller format: the ratio of the diagonals to the full frame's.
    row("equivalent focal of a smaller format", {"format=6,6x8,8"}, optics::EquivalentFocal, "197 mm");
    // The sides 6.6 and 8.8 give a diagonal of 11 against 43.27 for the full frame: 0.03 x 11 /
    // 43.27 = 0.00763. The inverse ratio gives the row above, 50 x 43.27 / 11 = 196.7.
    row("computed circle of a smaller format", {"format=6,6x8,8"}, optics::Circle, "0.0076 mm");
}

void OpticsTest::resultText()
{
    QFETCH(QStringList, changes);
    QFETCH(int, result);
    QFETCH(QString, expected);
    const Run run = computed(changes);
    QCOMPARE(shown(run.outcome.texts[std::size_t(result)]), expected.isEmpty() ? kNone : expected);
    // A missing text alone would not tell which zone stopped, so the failure is checked too.
    if (expected.isEmpty())
        QCOMPARE(run.outcome.failed, optics::Zone::A);
}

// The rows follow the order of the computation: focal length, format, equivalent focal length,
// circle, aperture. What a row lists as written or updated is what precedes its failure.
// Field::None means that the arithmetic failed and no single field is to blame.
void OpticsTest::zoneAFailure_data()
{
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<QStringList>("written"); // "Result=text" worked out before the failure
    QTest::addColumn<QStringList>("updated"); // the quantities changed on the way
    QTest::addColumn<optics::Field>("faulty");
    using optics::Field;
    const auto row = [](const char* name, const QStringList& changes, const QStringList& written,
                         const QStringList& updated,
                         Field faulty) { QTest::newRow(name) << changes << written << updated << faulty; };

    row("other focal empty", {"focal=autre", "typedFocal="}, {}, {}, Field::TypedFocal);
    // The second character is the letter O, not a zero: a text that starts with a digit is still
    // refused as a whole.
    row("other focal unreadable", {"focal=autre", "typedFocal=5O"}, {}, {}, Field::TypedFocal);
    row("other focal zero", {"focal=autre", "typedFocal=0"}, {}, {}, Field::TypedFocal);
    row("other focal negative", {"focal=autre", "typedFocal=-50"}, {}, {}, Field::TypedFocal);
    // The width is read before the height, so it is the one blamed when both are empty. The focal
    // length is already worked out by then.
    row("other format empty", {"format=autre", "typedWidth=", "typedHeight="}, {}, {"focalMm"}, Field::TypedWidth);
    row("other format width zero", {"format=autre", "typedWidth=0", "typedHeight=24"}, {}, {"focalMm"},
        Field::TypedWidth);
    // The width is kept as soon as it is read.
    row("other format height negative", {"format=autre", "typedWidth=36", "typedHeight=-24"}, {},
        {"focalMm", "otherWidth"}, Field::TypedHeight);
    row("other format both zero", {"format=autre", "typedWidth=0", "typedHeight=0"}, {}, {"focalMm"},
        Field::TypedWidth);
    // The sides are representable and kept, but their squares, 1e8000, exceed the extended range
    // of about 1.19e4932, so the slot keeps its earlier diagonal.
    row("other format's diagonal overflows", {"format=autre", "typedWidth=1e4000", "typedHeight=1e4000"}, {},
        {"focalMm", "otherWidth", "otherHeight"}, Field::None);
    // The squares, 1e-4960, lie below the smallest extended number and become 0 without failing.
    // The diagonal 0 is stored, and the failure comes after that, before any text.
    row("other format's sides square to nothing: no diagonal",
        {"format=autre", "typedWidth=1e-2480", "typedHeight=1e-2480"}, {},
        {"focalMm", "otherWidth", "otherHeight", "otherDiagonal"}, Field::None);
    // With the full frame the equivalent focal length is the focal length itself, 35 mm, and is
    // written before the circle is read. The refused circle leaves the carried one as it was, so
    // circleMm is not listed.
    row("imposed circle zero", {"focal=35", "mode=imposé", "imposedCircle=0"}, {"FocEquival=35 mm"}, {"focalMm"},
        Field::ImposedCircle);
    row("imposed circle negative", {"focal=35", "mode=imposé", "imposedCircle=-0.03"}, {"FocEquival=35 mm"},
        {"focalMm"}, Field::ImposedCircle);
    row("imposed circle with a comma", {"focal=35", "mode=imposé", "imposedCircle=0,03"}, {"FocEquival=35 mm"},
        {"focalMm"}, Field::ImposedCircle);
    row("photosite size zero", {"focal=35", "mode=photosite", "photositeSize=0", "photositeFactor=1.5"},
        {"FocEquival=35 mm"}, {"focalMm"}, Field::PhotositeSize);
    row("photosite coefficient negative", {"focal=35", "mode=photosite", "photositeSize=0.0043", "photositeFactor=-1"},
        {"FocEquival=35 mm"}, {"focalMm"}, Field::PhotositeFactor);
    row("photosite coefficient empty", {"focal=35", "mode=photosite", "photositeSize=0.0043", "photositeFactor="},
        {"FocEquival=35 mm"}, {"focalMm"}, Field::PhotositeFactor);
    row("no format selected", {"format=aucun"}, {}, {"focalMm"}, Field::Format);
    row("no focal selected", {"focal=aucun"}, {}, {}, Field::Focal);
    // The aperture is needed last in zone A: the new circle is already carried over and three
    // texts are written, but there is no hyperfocal distance.
    row("no aperture selected", {"aperture=aucun"}, workedExampleShown({"FocEquival", "VitesseMin", "CercleConf"}),
        {"focalMm", "circleMm"}, Field::Aperture);
    // 1e19 is above the 64-bit limit of about 9.22e18. The focal length itself is valid, so the
    // failure names no field.
    row("equivalent focal beyond 64 bits", {"focal=autre", "typedFocal=1e19"}, {}, {"focalMm"}, Field::None);
}

void OpticsTest::zoneAFailure()
{
    QFETCH(QStringList, changes);
    QFETCH(QStringList, written);
    QFETCH(QStringList, updated);
    QFETCH(optics::Field, faulty);
    const Run run = computed(changes);
    QCOMPARE(run.outcome.failed, optics::Zone::A);
    QCOMPARE(run.outcome.faulty, faulty);
    QCOMPARE(shown(run.outcome), onlyShown(written));
    QCOMPARE(changedQuantities(run), updated);
}

void OpticsTest::zoneBFailure_data()
{
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<QStringList>("updated");
    QTest::addColumn<optics::Field>("faulty");
    using optics::Field;
    const auto row = [](const char* name, const QStringList& changes, const QStringList& updated,
                         Field faulty = Field::Distance) { QTest::newRow(name) << changes << updated << faulty; };

    // Zone A has succeeded in all these rows. A distance that cannot be read adds nothing to its
    // quantities.
    const QStringList lens{"focalMm", "circleMm", "hyperfocalM"};
    // A distance that can be read is recorded before it is judged, so distanceM is there even for
    // a negative or zero one.
    const QStringList distance = lens + QStringList{"distanceM"};
    row("comma", {"distance=0,5"}, lens);
    row("empty", {"distance="}, lens);
    row("not a number", {"distance=dix"}, lens);
    row("at the focal length", {"distance=0.05"}, distance);
    row("negative", {"distance=-3"}, distance);
    row("zero", {"distance=0"}, distance);
    // 1e4931 is still representable and kept, but multiplied by the hyperfocal distance of 14.88
    // it passes the largest extended number, about 1.19e4932.
    row("near limit overflows", {"distance=1e4931"}, distance, Field::None);
    // The near limit and the magnification are worked out, the subject's width
    // is not: nothing of zone B is shown.
    row("magnification underflows to 0 after the near limit",
        {"focal=autre", "typedFocal=1e-30", "mode=imposé", "imposedCircle=1e-33", "distance=1e4920"},
        distance + QStringList{"nearM"}, Field::None);
}

void OpticsTest::zoneBFailure()
{
    QFETCH(QStringList, changes);
    QFETCH(QStringList, updated);
    QFETCH(optics::Field, faulty);
    const Run run = computed(changes);
    QCOMPARE(run.outcome.failed, optics::Zone::B);
    QCOMPARE(run.outcome.faulty, faulty);
    QCOMPARE(changedQuantities(run), updated);

    // Zone A shows what it shows with a good distance; the distance results go.
    QStringList expected = shown(computed(changes + QStringList{"distance=10"}).outcome);
    // The reference run repeats the row with a good distance, so its four lens results are
    // compared without writing them out for every row.
    for (const optics::Result result : {optics::Magnification, optics::FieldWidth, optics::FieldHeight,
             optics::NearLimit, optics::FarLimit, optics::DepthOfField})
        expected[result] = kNone;
    QCOMPARE(shown(run.outcome), expected);
}

void OpticsTest::photositeCircle()
{
    const Run run = computed({"mode=photosite", "photositeSize=0.0043", "photositeFactor=1.5"});
    // The product lies just below 0.00645 and still shows 0.0065.
    QCOMPARE(shown(run.outcome.texts[optics::Circle]), QStringLiteral("0.0065 mm"));
    // The factors are long double literals, and the equality is exact: a detour through double
    // anywhere in reading or multiplying would show here.
    QVERIFY(run.calculator.carried.circleMm == 0.0043L * 1.5L);
}

void OpticsTest::otherFormatLikeTheFullFrame()
{
    const Run fullFrame = computed({});
    const Run other = computed({"format=autre", "typedWidth=36", "typedHeight=24"});
    QCOMPARE(shown(other.outcome), shown(fullFrame.outcome));
    const optics::Catalogues& catalogues = other.calculator.catalogues;
    QVERIFY(catalogues.widths[optics::kOtherFormatIndex] == 36.0L);
    QVERIFY(catalogues.heights[optics::kOtherFormatIndex] == 24.0L);
    // Exact equality is justified because both diagonals come from the same sides, 36 and 24, by
    // the same operations.
    QVERIFY(catalogues.diagonals[optics::kOtherFormatIndex] == catalogues.diagonals[optics::kFullFrameIndex]);
}

void OpticsTest::checkedArithmetic()
{
    // The literals in this test, up to 1e4932, need an extended long double; they do not fit where
    // long double is as narrow as double.
    const CheckedReal zero = 0.0L;
    const CheckedReal one = 1.0L;
    QVERIFY_THROWS_EXCEPTION(ZoneFailure, one / zero);
    QVERIFY_THROWS_EXCEPTION(ZoneFailure, zero / zero);
    QVERIFY_THROWS_EXCEPTION(ZoneFailure, sqrt(CheckedReal(-1.0L)));
    QVERIFY_THROWS_EXCEPTION(ZoneFailure, CheckedReal(1e4000L) * 1e4000L);
    // Each term is finite, their sum of 2e4932 is not: additions are checked as well as products.
    QVERIFY_THROWS_EXCEPTION(ZoneFailure, CheckedReal(1e4932L) + 1e4932L);
    // Underflow is no failure.
    QCOMPARE((CheckedReal(1e-4000L) * 1e-4000L).value(), 0.0L);
    // Operations go left to right, each in extended precision.
    QVERIFY((CheckedReal(1.1L) * 50.0L * 0.00003L * 1000.0L).value() == 1.1L * 50.0L * 0.00003L * 1000.0L);
}

void OpticsTest::roundingTiesToEven_data()
{
    // The column is a double, so it holds values that a double represents well enough; those that
    // need 64 bits of precision are in roundingBeyond64BitsFails().
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("2.5") << 2.5 << qint64(2);
    QTest::newRow("3.5") << 3.5 << qint64(4);
    QTest::newRow("-2.5") << -2.5 << qint64(-2);
    QTest::newRow("0.5") << 0.5 << qint64(0);
    // Just above a tie, so the even neighbour 54 must not win.
    QTest::newRow("54.5000001") << 54.5000001 << qint64(55);
    // The lowest 64-bit integer is a power of two, exact in a double, and still within range.
    QTest::newRow("-2^63") << -9223372036854775808.0 << std::numeric_limits<qint64>::min();
}

void OpticsTest::roundingTiesToEven()
{
    QFETCH(double, value);
    QFETCH(qint64, expected);
    QCOMPARE(roundToInt64(CheckedReal(value)), expected);
}

void OpticsTest::roundingBeyond64BitsFails()
{
    // 2^63 - 1 takes 63 significant bits: extended precision holds it exactly, whereas a double
    // would turn it into 2^63, which fails.
    QVERIFY(roundToInt64(CheckedReal(9223372036854775807.0L)) == std::numeric_limits<qint64>::max());
    QVERIFY_THROWS_EXCEPTION(ZoneFailure, roundToInt64(CheckedReal(9223372036854775808.0L)));
    // The value itself is below 2^63, but it is a tie and its even neighbour is 2^63. The range
    // therefore has to be judged on the rounded value.
    QVERIFY_THROWS_EXCEPTION(ZoneFailure, roundToInt64(CheckedReal(9223372036854775807.5L)));
    QVERIFY_THROWS_EXCEPTION(ZoneFailure, roundToInt64(CheckedReal(-9223372036854775809.0L)));
}

// No application object is created, as nothing here needs an event loop. The generated .moc must
// be included below because the Q_OBJECT class is defined in this source file.
QTEST_APPLESS_MAIN(OpticsTest)
#include "tst_optics.moc"
