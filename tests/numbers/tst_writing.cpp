// Number texts: the general 15-digit form, the fixed form, integer texts and
// the significant-digit cut the result boxes show. Values are the extended
// values nearest the decimals written (L suffix), or exact hexadecimal bits.
#include "exact_text.h"

#include <QtTest>
#include <cfloat>
#include <cmath>
#include <limits>

// Compares the texts written by generalText, fixedText, ChiffresSignif and integerText with exact
// expected strings, one table for each function. Many rows come in pairs on either side of a limit
// where the form or the rounding changes, so a moved limit shows up as a failing neighbour. The
// last two tests cover a changed decimal separator, which init resets before the next test, and
// the way back through readReal.
class TestWriting : public QObject {
    Q_OBJECT
private slots:
    void init() { pinSeparators(); }

    void generalText_data();
    void generalText();
    void fixedText_data();
    void fixedText();
    void chiffresSignif_data();
    void chiffresSignif();
    void integerText_data();
    void integerText();
    void otherDecimalSeparator();
    void textsReadBack();
};

namespace {
void addValueColumns()
{
    QTest::addColumn<long double>("value");
    QTest::addColumn<QString>("expected");
}
} // namespace

void TestWriting::generalText_data()
{
    addValueColumns();
    auto row = [](const char* name, long double value, const char* expected) {
        QTest::newRow(name) << value << QString::fromUtf8(expected);
    };
    row("hyperfocal of the defaults", 2500.0L / 168.0L, "14.8809523809523");
    row("near limit", 5.992904401188993L, "5.99290440118899");
    // Zeros after the point use up room too: 14 decimals are kept, but only 12 of them are
    // significant digits.
    row("magnification", 0.0050251256281407L, "0.00502512562814");
    // The 0 before the point counts as one of the 15 digits, which leaves 14 decimals.
    row("one third: 14 decimals below 1", 1.0L / 3.0L, "0.33333333333333");
    // The value goes on 14.28571428571428..., so the 15 digits kept end in 2 although an 8
    // follows; rounding there would give 3.
    row("100/7: 15 characters cut, not rounded", 100.0L / 7.0L, "14.2857142857142");
    row("integer", 100.0L, "100");
    row("half", 0.5L, "0.5");
    row("zero", 0.0L, "0");
    row("negative zero", -0.0L, "-0");
    row("negative", -12.345L, "-12.345");
    // Rounding at the 15th decimal carries into the digits that stay.
    row("just below 1 rounds up", 0xffffffffffffffffp-64L, "1");
    // 0.00001 is the smallest plain magnitude, tested on the value itself.
    row("smallest plain value", 0.00001L, "0.00001");
    // The mantissa is rounded to 1 only after the form has been chosen, so the text reads 1E-5
    // although 0.00001 itself is written plainly.
    row("just below 0.00001 takes the exponent form", 0xa7c5ac471b478422p-80L, "1E-5");
    row("small exponent form", 0.0000015L, "1.5E-6");
    // Unlike the plain form, the exponent form rounds its 15 digits: ...345678 becomes ...346.
    row("long small exponent form", -1.23456789012345678e-7L, "-1.23456789012346E-7");
    // 10^15 and -10^14 are tested after rounding to 15 significant digits.
    row("10^15", 1e15L, "1E15");
    row("rounds to 10^15", 999999999999999.5L, "1E15");
    // The .4375 rounds down at 15 significant digits, so the value stays under 10^15 and keeps the
    // plain form, where .5 in the row above reaches it.
    row("fifteen integer digits keep two decimals", 999999999999999.4375L, "999999999999999.44");
    row("fifteen integer digits uncut", 123456789012345.67L, "123456789012345.67");
    row("large exponent form", 1.23456789e20L, "1.23456789E20");
    row("-10^14", -1.23456789012345e14L, "-1.23456789012345E14");
    // At 15 significant digits .96875 carries up to 10^14, whereas .9375 in the next row becomes
    // .9 and stays plain. The negative limit is ten times nearer zero than the positive one.
    row("rounds to -10^14", -99999999999999.96875L, "-1E14");
    row("just above -10^14 after rounding", -99999999999999.9375L, "-99999999999999.9");
    row("17 significant digits, rest zero", 123456789012345678.9L, "1.23456789012346E17");
    row("smallest denormal", 0x1p-16445L, "3.64519953188247E-4951");
    row("largest value", LDBL_MAX, "1.18973149535723E4932");
}

void TestWriting::generalText()
{
    QFETCH(long double, value);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(numbers::generalText(value)), expected);
}

void TestWriting::fixedText_data()
{
    QTest::addColumn<long double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");
    auto row = [](const char* name, long double value, int decimals, const char* expected) {
        QTest::newRow(name) << value << decimals << QString::fromUtf8(expected);
    };
    row("circle of confusion", 0.03L, 4, "0.0300");
    row("depth of field", 24.185753L, 3, "24.186");
    // 0.0625 is 2^-4 and so held exactly: 62.5 thousandths is a true tie and goes up to 63.
    row("exact tie rounds away from zero", 0.0625L, 3, "0.063");
    row("tie a hair below, raised to it", 0.0045L, 3, "0.005");
    // The product lies just below 0.00645; one part in 2^63 of the fraction
    // lifts it onto the tie.
    row("product just below the tie", 0.0043L * 1.5L, 4, "0.0065");
    // Here the value lies below the tie by more than that share.
    row("below the tie by more than the raise", 24.1855L, 3, "24.185");
    row("negative", -24.185753L, 3, "-24.186");
    row("negative zero keeps its sign", -0.0L, 4, "-0.0000");
    row("negative rounding to zero keeps its sign", -0.00001L, 4, "-0.0000");
    // Rounding halves to even would give 2 here, and 0 in the next row.
    row("no decimals: half rounds away", 2.5L, 0, "3");
    row("no decimals: below one", 0.5L, 0, "1");
    // The value becomes 999999999999999.44 at 17 significant digits, and zeros then fill the four
    // decimals asked for.
    row("fifteen integer digits", 999999999999999.4375L, 4, "999999999999999.4400");
    // Only 17 significant digits are real: the rounding happens there.
    row("17th digit in the integer part", 123456789012345678.9L, 3, "123456789012345680.000");
    row("just below 10^36 stays plain", 999999999999999e21L, 4, "999999999999999000000000000000000000.0000");
    // The scientific form ignores the number of decimals: this row asks for 4 and the next for 3,
    // and both get 16 with a signed four-digit exponent.
    row("10^36 turns scientific", 1e36L, 4, "1.0000000000000000E+0036");
    row("negative scientific", -1.2345678901234567890e40L, 3, "-1.2345678901234568E+0040");
    row("largest value", LDBL_MAX, 4, "1.1897314953572318E+4932");
    row("tiny", 0x1p-16445L, 4, "0.0000");
}

void TestWriting::fixedText()
{
    QFETCH(long double, value);
    QFETCH(int, decimals);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(numbers::fixedText(value, decimals)), expected);
}

void TestWriting::chiffresSignif_data()
{
    QTest::addColumn<int>("digits");
    QTest::addColumn<long double>("value");
    QTest::addColumn<QString>("expected");
    auto row = [](const char* name, int digits, long double value, const char* expected) {
        QTest::newRow(name) << digits << value << QString::fromUtf8(expected);
    };
    row("two integer digits", 3, 14.880952380952381L, "14.8");
    row("one integer digit", 3, 5.992904401188993L, "5.99");
    // Zeros ahead of the first other digit are not counted, so the three digits kept are 5, 0 and
    // 2.
    row("zeros after the point stay", 3, 0.0050251256281407L, "0.00502");
    row("two digits", 2, 7.164L, "7.1");
    row("short text", 3, 0.5L, "0.5");
    // The third digit is the last one before the point, and the cut falls after the point. With
    // four integer digits, as in the next row, the point goes as well.
    row("point kept after three digits", 3, 123.456L, "123.");
    row("four integer digits", 3, 1234.5L, "1234");
    row("negative", 3, -12.345L, "-12.3");
    row("zero", 3, 0.0L, "0");
    row("four zeros then two digits", 3, 0.000012L, "0.000012");
    row("negative below one", 3, -0.0050251256281407L, "-0.00502");
    row("far limit at F/8", 3, 223.21428571428571L, "223.");
    // Rounding would turn this into 10.0; the cut leaves the digits that stay untouched.
    row("cut, not rounded", 3, 9.9999L, "9.99");
    // The integer part and the exponent are never dropped.
    row("long integer part kept whole", 3, 12345.6L, "12345");
    row("long integer part, two digits", 2, 99999.9L, "99999");
    // The mantissa 1.23456 is cut to 1.23 and the exponent follows it whole; losing E-6 would
    // change the value a millionfold.
    row("exponent form cut in its mantissa", 3, 1.23456e-6L, "1.23E-6");
    row("short exponent form kept", 3, 1.5e-6L, "1.5E-6");
    row("large exponent form kept", 3, 1e15L, "1E15");
    row("negative exponent form", 3, -1.23456789012345e14L, "-1.23E14");
    row("negative zero", 3, -0.0L, "-0");
}

void TestWriting::chiffresSignif()
{
    QFETCH(int, digits);
    QFETCH(long double, value);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(numbers::ChiffresSignif(digits, value)), expected);
}

void TestWriting::integerText_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("zero") << qint64(0) << "0";
    QTest::newRow("negative") << qint64(-1) << "-1";
    QTest::newRow("64-bit largest") << std::numeric_limits<qint64>::max() << "9223372036854775807";
    // The magnitude 9223372036854775808 has no positive qint64, so a writer that negates first and
    // then prints would overflow here.
    QTest::newRow("64-bit smallest") << std::numeric_limits<qint64>::min() << "-9223372036854775808";
}

void TestWriting::integerText()
{
    QFETCH(qint64, value);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(numbers::integerText(value)), expected);
}

void TestWriting::otherDecimalSeparator()
{
    numbers::setDecimalSeparator(',');
    QCOMPARE(QString::fromStdString(numbers::fixedText(0.03L, 4)), "0,0300");
    QCOMPARE(QString::fromStdString(numbers::generalText(-1.5e-6L)), "-1,5E-6");
    QCOMPARE(QString::fromStdString(numbers::ChiffresSignif(3, 0.0050251256281407L)), "0,00502");
    // The separator left at the end by the cut is the one in force, not a fixed point.
    QCOMPARE(QString::fromStdString(numbers::ChiffresSignif(3, 123.456L)), "123,");
}

// What the calculator writes, it reads back to a value that writes the same.
void TestWriting::textsReadBack()
{
    const long double values[] = {14.880952380952381L, 0.0050251256281407L, 1.5e-6L, 1e15L, -0.0L, 12345.6L};
    for (long double value : values) {
        const std::string text = numbers::generalText(value);
        // Texts are compared and not values, because 15 digits cannot hold every bit:
        // 14.880952380952381 is written as 14.8809523809523, which reads back as a slightly
        // smaller number with the same text.
        QCOMPARE(numbers::generalText(numbers::readReal(text)), text);
    }
}

QTEST_APPLESS_MAIN(TestWriting)
#include "tst_writing.moc"
