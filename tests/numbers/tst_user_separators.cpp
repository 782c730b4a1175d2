// The separators start from the user's regional settings (run under a French
// locale): a comma for decimals, and for thousands the platform's regional
// one (a narrow no-break space with glibc, a no-break space under Wine).
#include "numbers/numbers.h"

#include <QLocale>
#include <QtTest>

#include <string_view>

class TestUserSeparators : public QObject {
    Q_OBJECT
private slots:
    void startFromRegionalSettings()
    {
        QCOMPARE(numbers::decimalSeparator(), ',');
        QCOMPARE(numbers::fixedText(0.5L, 1), std::string("0,5"));
        QCOMPARE(numbers::readReal("1,5"), 1.5L);
        // Grouped by the regional thousands separator, as the toolkit reads
        // it: refused for holding that separator, where one that was not read
        // would leave it refused only as no number.
        const QString grouping = QLocale::system().groupSeparator();
        QVERIFY2(!grouping.isEmpty() && grouping != QStringLiteral(","), qPrintable(grouping));
        const std::string grouped = (QStringLiteral("1") + grouping + QStringLiteral("000")).toStdString();
        try {
            numbers::readReal(grouped);
            QFAIL(qPrintable(QStringLiteral("\"%1\" was read").arg(QString::fromStdString(grouped))));
        } catch (const numbers::ConversionError& error) {
            QVERIFY2(
                std::string_view(error.what()).find("séparateur de milliers") != std::string_view::npos, error.what());
        }
    }
};

QTEST_APPLESS_MAIN(TestUserSeparators)
#include "tst_user_separators.moc"
