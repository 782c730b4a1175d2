// Creation and closing: the decimal separator, and a settings write that fails
// at close.
#include "tests/support/designed_font.h"
#include "tests/support/locale.h"
#include "tests/support/report.h"
#include "tests/support/shown.h"
#include "tests/support/worked_example.h"
#include "tests/support/working_folder.h"
#include "window/base.h"

#include "numbers/numbers.h"

#include <QDir>
#include <QTest>

#include <clocale>
#include <memory>
#include <stdexcept>

namespace {

// A window whose settings cannot be written, as in a full or read-only place.
class UnwritableSettings : public TBase {
    void EcritReglages() override { throw std::runtime_error("Impossible d'écrire UserCfg.txt : disque plein"); }
};

} // namespace

class LifecycleTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        pinLocale();
        directory_ = std::make_unique<InTemporaryDirectory>();
        QVERIFY(directory_->isValid());
    }
    void cleanup()
    {
        directory_.reset();
        pinLocale();
    }

    void separatorIsAPointWhileOpenThenPutBack();
    void failedWriteGoOnKeepsTheWindowWithPoints();
    void failedWriteQuitEndsAtOnce();
    void frenchRegionalSettingsStillShowPoints();
    void applicationFontLeftAsItWas();

private:
    std::unique_ptr<InTemporaryDirectory> directory_;
};

void LifecycleTest::separatorIsAPointWhileOpenThenPutBack()
{
    numbers::setDecimalSeparator(',');
    TBase w;
    QCOMPARE(numbers::decimalSeparator(), '.');
    QVERIFY(showAndWaitExposed(w));
    QVERIFY(w.close());
    QCOMPARE(numbers::decimalSeparator(), ',');
}

void LifecycleTest::failedWriteGoOnKeepsTheWindowWithPoints()
{
    numbers::setDecimalSeparator(',');
    UnwritableSettings w;
    QVERIFY(showAndWaitExposed(w));

    Report report;
    answerNextReport(report, QStringLiteral("Continuer"));
    QVERIFY(!w.close());
    QVERIFY(report.seen);
    // What it means for the user, in the box's own words and title, then the
    // failure word for word; each button says what it does.
    QCOMPARE(report.title, QStringLiteral("Valeurs non enregistrées"));
    const QString file = QDir::toNativeSeparators(QDir::current().absoluteFilePath(QStringLiteral("UserCfg.txt")));
    QCOMPARE(report.text,
        QStringLiteral("Les valeurs saisies n'ont pas pu être enregistrées dans « %1 » : elles ne seront pas "
                       "reprises au prochain lancement.\nImpossible d'écrire UserCfg.txt : disque plein")
            .arg(file));
    QCOMPARE(report.buttons.size(), 2);
    const qsizetype goOn = report.buttons.indexOf(QStringLiteral("Continuer"));
    const qsizetype quit = report.buttons.indexOf(QStringLiteral("Quitter"));
    QVERIFY(goOn >= 0 && quit >= 0);
    QCOMPARE(report.buttonTips[goOn], QStringLiteral("Revenir à la fenêtre, où les valeurs saisies restent"));
    QCOMPARE(report.buttonTips[quit], QStringLiteral("Fermer le calculateur sans enregistrer les valeurs saisies"));

    // Still open, still reading and showing points.
    QVERIFY(w.isVisible());
    QCOMPARE(numbers::decimalSeparator(), '.');
    w.Distance->setText(QStringLiteral("5.5"));
    QCOMPARE(w.DistMin->background(), clCream);
    QVERIFY(w.DistMin->text().contains('.'));
    QCOMPARE(w.CercleConf->text(), workedExampleText("CercleConf"));

    // Closing can be tried again.
    Report again;
    answerNextReport(again, QStringLiteral("Continuer"));
    QVERIFY(!w.close());
    QVERIFY(again.seen);
    QVERIFY(w.isVisible());
}

void LifecycleTest::failedWriteQuitEndsAtOnce()
{
    numbers::setDecimalSeparator(',');
    UnwritableSettings w;
    QVERIFY(showAndWaitExposed(w));

    Report report;
    answerNextReport(report, QStringLiteral("Quitter"));
    QVERIFY(w.close());
    QVERIFY(report.seen);
    QVERIFY(!w.isVisible());
    // Nothing more of the closing sequence ran.
    QCOMPARE(numbers::decimalSeparator(), '.');
}

void LifecycleTest::frenchRegionalSettingsStillShowPoints()
{
    // French regional settings, by their POSIX name or their Windows one.
    QVERIFY(std::setlocale(LC_ALL, "fr_FR.UTF-8") || std::setlocale(LC_ALL, "French_France.1252"));
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    const lconv* regional = std::localeconv();
    numbers::setDecimalSeparator(regional->decimal_point[0]);
    numbers::setThousandsSeparator(regional->thousands_sep);
    QCOMPARE(numbers::decimalSeparator(), ',');

    TBase w;
    QStringList shown;
    for (TEdit* box : w.resultBoxes())
        shown << box->text();
    QCOMPARE(shown, workedExampleTexts());

    // Inputs take a point, and a comma is no number.
    w.Distance->setText(QStringLiteral("2.5"));
    QCOMPARE(w.DistMin->background(), clCream);
    QVERIFY(w.DistMax->text().contains('.'));
    w.Distance->setText(QStringLiteral("2,5"));
    QVERIFY(w.DistMin->text().isEmpty());
    QCOMPARE(w.DistMin->background(), clFailedZone);
}

// Windows without a parent, like the help page's warning box, keep the
// desktop's font: the window's font is its own.
void LifecycleTest::applicationFontLeftAsItWas()
{
    const QFont before = QApplication::font();
    TBase w;
    QCOMPARE(QApplication::font(), before);
    if (const QString missing = designedFontMissing(); !missing.isEmpty())
        QSKIP(qPrintable(missing));
    QCOMPARE(designedFontMismatch(w.font()), QString());
}

QTEST_MAIN(LifecycleTest)
#include "tst_lifecycle.moc"
