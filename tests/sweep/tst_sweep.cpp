// Every format, focal length, aperture and circle-of-confusion mode, each with
// distances at and around the focal length and the hyperfocal distance, tiny,
// huge and bad ones, and good and bad texts in the other-format, other-focal
// and circle boxes: nothing escapes the computation, and every result box shows
// the value of the current inputs in its form, or is empty and orange.
#include "expected_results.h"
#include "shown_texts.h"
#include "tests/support/locale.h"
#include "tests/support/working_folder.h"
#include "window/base.h"

#include <QTest>

#include <cfloat>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Inputs that the current entries do not use hold this, so that reading them
// by mistake fails the computation.
const QString kUnused = QStringLiteral("inutilisé");

// Texts for the other-format, other-focal and circle boxes, taken in turn.
const std::vector<std::pair<QString, QString>> kOtherFormats{{"36", "24"}, {"0.5", "0.3"}, {"127", "101.6"},
    {"1e4000", "1e4000"},   // the diagonal overflows
    {"1e-4940", "1e-4940"}, // the sides square to 0: no diagonal
    {"", "24"}, {"36", "abc"}, {"0", "24"}, {"36", "-24"}, {"3,6", "2,4"}};
const std::vector<QString> kOtherFocals{
    "42.5", "0.3", "5000", "17.5", "250", "1e-30", "1e19", "1e2000", "", "abc", "0", "-50", "1e5000"};
const std::vector<QString> kImposedCircles{
    "0.03", "0.005", "0.1", "0.0125", "0.02", "1", "1e3000", "1e-30", "", "0", "-0.03", "0,03", "x"};
const std::vector<std::pair<QString, QString>> kPhotosites{{"0.0043", "1.5"}, {"0.006", "2"}, {"0.0015", "3"},
    {"0.01", "1"}, {"0.0043", "1e4000"}, {"1e-3000", "1e-3000"}, // the product underflows to 0
    {"", "1.5"}, {"0.0043", ""}, {"0", "1.5"}, {"0.0043", "-1"}, {"abc", "1.5"}};
// Distances that depend on nothing, and bad ones, taken in turn.
const std::vector<QString> kFixedDistances{
    "10", "0.001", "1e-300", "1e30", "1e4000", "1e4931", " 10 ", "5.", ".5", "1e-4940"};
const std::vector<QString> kBadDistances{
    "", "abc", "-5", "0", "1,5", "1 5", "inf", "nan", "1e5000", "0x10", "--1", "1e"};

QString text(long double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.18Lg", value);
    return QString::fromLatin1(buffer);
}

// Each list of texts is taken in turn, from where it was left.
template <typename T> class Turn {
public:
    explicit Turn(const std::vector<T>& items)
        : items_(items)
    {
    }
    const T& next() { return items_[next_++ % items_.size()]; }

private:
    const std::vector<T>& items_;
    std::size_t next_ = 0;
};

// At and around the focal length and the hyperfocal distance, two more taken in
// turn from further around them and from the fixed ones, and a bad one. When
// the lens and format give nothing, the distance hardly matters: two will do.
class Distances {
public:
    QStringList of(const Expected& lens)
    {
        if (lens.zoneAFailed)
            return {fixed_.next(), bad_.next()};
        const long double f = lens.focalM;
        const long double h = lens.hyperM;
        const std::vector<QString> further{text(f * (1 - 1e-12L)), text(f * 1.001L), text(2 * f), text(h / 2),
            text(h * (1 + 1e-6L)), text(2 * h), fixed_.next()};
        QStringList distances{text(f), text(f * (1 + 1e-12L)), text(h * (1 - 1e-6L)), text(h), text(h + f)};
        for (int i = 0; i < 2; ++i)
            distances << further[further_++ % further.size()];
        return distances << bad_.next();
    }

private:
    Turn<QString> fixed_{kFixedDistances};
    Turn<QString> bad_{kBadDistances};
    std::size_t further_ = 0;
};

// What the sweep went through, so that a sweep that no longer reaches some
// outcome does not pass unnoticed.
struct Reached {
    long cases = 0;
    long everyBoxShown = 0;
    long zoneAFailed = 0;
    long zoneBFailed = 0;
    long infinite = 0;
    long belowOneMillimetre = 0;
    long exponentForm = 0;
};

} // namespace

class SweepTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { pinLocale(); }
    void init()
    {
        directory_ = std::make_unique<InTemporaryDirectory>();
        QVERIFY(directory_->isValid());
    }
    void cleanup() { directory_.reset(); }

    void everyInput_data();
    void everyInput();

private:
    void apply(TBase& w, const SweepInputs& in);
    void check(TBase& w, const SweepInputs& in, Reached& reached);

    std::unique_ptr<InTemporaryDirectory> directory_;
    QStringList failures_;
    long failureCount_ = 0;
};

void SweepTest::everyInput_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("Calculé") << 0;
    QTest::newRow("Imposé") << 1;
    QTest::newRow("Photosite") << 2;
}

void SweepTest::everyInput()
{
    QFETCH(int, mode);
    failures_.clear();
    failureCount_ = 0;
    TBase w;
    Turn otherFormats(kOtherFormats);
    Turn otherFocals(kOtherFocals);
    Turn circles(kImposedCircles);
    Turn photosites(kPhotosites);
    Distances distances;
    Reached reached;

    for (int format = 0; format < w.Format->count(); ++format)
        for (int focal = 0; focal < w.Focale->count(); ++focal)
            for (int aperture = 0; aperture < w.Ouverture->count(); ++aperture) {
                SweepInputs in;
                in.format = format;
                in.focal = focal;
                in.aperture = aperture;
                in.mode = mode;
                in.frmH = in.frmV = in.focDiff = in.cconf = in.taillePhS = in.coeffPhS = kUnused;
                if (format == w.Format->count() - 1)
                    std::tie(in.frmH, in.frmV) = otherFormats.next();
                if (focal == w.Focale->count() - 1)
                    in.focDiff = otherFocals.next();
                if (mode == 1)
                    in.cconf = circles.next();
                if (mode == 2)
                    std::tie(in.taillePhS, in.coeffPhS) = photosites.next();

                const Expected lens = expectedResults(in);
                for (const QString& distance : distances.of(lens)) {
                    in.distance = distance;
                    apply(w, in);
                    check(w, in, reached);
                }
            }

    qInfo("%ld cases: %ld with every box shown, %ld with zone A failed, %ld with zone B failed, %ld at infinity, "
          "%ld below one millimetre, %ld with a number in exponent form",
        reached.cases, reached.everyBoxShown, reached.zoneAFailed, reached.zoneBFailed, reached.infinite,
        reached.belowOneMillimetre, reached.exponentForm);
    QVERIFY2(failureCount_ == 0,
        qPrintable(QStringLiteral("%1 wrong boxes; the first ones:\n").arg(failureCount_) + failures_.join('\n')));
    QVERIFY(reached.everyBoxShown > 0);
    QVERIFY(reached.zoneAFailed > 0);
    QVERIFY(reached.zoneBFailed > 0);
    QVERIFY(reached.infinite > 0);
    QVERIFY(reached.belowOneMillimetre > 0);
    QVERIFY(reached.exponentForm > 0);
}

// The inputs into the window, then one computation with all of them in place.
void SweepTest::apply(TBase& w, const SweepInputs& in)
{
    w.Format->select(in.format);
    w.Focale->select(in.focal);
    w.Ouverture->select(in.aperture);
    if (w.CalculCoC->itemIndex() != in.mode)
        w.CalculCoC->setItemIndex(in.mode);
    // Each changed text raises its change event, which may compute already.
    w.FrmH->setText(in.frmH);
    w.FrmV->setText(in.frmV);
    w.FocDiff->setText(in.focDiff);
    w.CConf->setText(in.cconf);
    w.TaillePhS->setText(in.taillePhS);
    w.CoeffPhS->setText(in.coeffPhS);
    if (w.Distance->text() != in.distance)
        w.Distance->setText(in.distance); // computes, through FormatChange
    else
        w.Calcul();
}

void SweepTest::check(TBase& w, const SweepInputs& in, Reached& reached)
{
    const Expected expected = expectedResults(in);
    const auto boxes = w.resultBoxes();
    ++reached.cases;
    reached.everyBoxShown += !expected.zoneAFailed && !expected.zoneBFailed;
    reached.zoneAFailed += expected.zoneAFailed;
    reached.zoneBFailed += expected.zoneBFailed;
    reached.infinite += w.DistMax->text() == QLatin1String("Infini");
    reached.belowOneMillimetre += w.Profchamp->text() == QLatin1String("< 1 mm");
    bool exponent = false;

    QStringList wrong;
    for (int i = 0; i < BoxCount; ++i) {
        const QString shown = boxes[i]->text();
        exponent = exponent || shown.contains('E');
        const QString why = checkBox(expected.boxes[i], shown, boxes[i]->background(), clCream, clFailedZone);
        if (!why.isEmpty())
            wrong << QStringLiteral("%1 %2").arg(boxes[i]->objectName(), why);
    }
    reached.exponentForm += exponent;

    // Near limit <= distance <= far limit, on the shown texts (cut, so at most
    // one last digit below the limit) and on the computed limits.
    const auto inMetres = [](const QString& text) {
        return text.endsWith(QLatin1String(" m")) ? readShown(text.chopped(2)) : std::nullopt;
    };
    const auto near = inMetres(w.DistMin->text());
    const auto far = inMetres(w.DistMax->text());
    if (wrong.isEmpty() && near && !w.DistMax->text().isEmpty()) {
        const long double distance = w.DistanceM;
        const long double hair = distance * 4 * LDBL_EPSILON;
        if (near->value > distance || w.ProcheM > distance + hair)
            wrong << QStringLiteral("near limit %1 beyond the distance").arg(w.DistMin->text());
        if (far && (far->value + far->lastDigit <= distance || w.LoinM < distance - hair))
            wrong << QStringLiteral("far limit %1 before the distance").arg(w.DistMax->text());
    }

    if (!wrong.isEmpty()) {
        failureCount_ += wrong.size();
        if (failures_.size() < 20)
            failures_ << in.describe() + ":\n    " + wrong.join("\n    ");
    }
}

QTEST_MAIN(SweepTest)
#include "tst_sweep.moc"
