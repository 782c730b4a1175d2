// The separators start from the user's regional settings (run under a French
// locale): a comma for decimals, the narrow no-break space for thousands.
#include "numbers/numbers.h"

#include <QtTest>

class TestUserSeparators : public QObject {
    Q_OBJECT
private slots:
    void startFromRegionalSettings()
    {
        QCOMPARE(numbers::decimalSeparator(), ',');
        QCOMPARE(numbers::fixedText(0.5L, 1), std::string("0,5"));
        QCOMPARE(numbers::readReal("1,5"), 1.5L);
        QVERIFY_THROWS_EXCEPTION(numbers::ConversionError, numbers::readReal("1\u202f000"));
    }
};

QTEST_APPLESS_MAIN(TestUserSeparators)
#include "tst_user_separators.moc"
