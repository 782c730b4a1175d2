// The separators start from the user's regional settings (run under a French
// locale): a comma for decimals, the narrow no-break space for thousands.
#include "numbers/numbers.h"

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
        // Refused for holding the thousands separator: a separator that was
        // not read would leave it refused only as no number.
        try {
            numbers::readReal("1\u202f000");
            QFAIL("1 000 grouped by a narrow no-break space was read");
        } catch (const numbers::ConversionError& error) {
            QVERIFY2(
                std::string_view(error.what()).find("séparateur de milliers") != std::string_view::npos, error.what());
        }
    }
};

QTEST_APPLESS_MAIN(TestUserSeparators)
#include "tst_user_separators.moc"
