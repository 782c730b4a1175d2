// Number and integer reading: the grammar, the trimming and separator rules,
// and the exact bits of the calculator's own recipe.
#include "exact_text.h"

#include <QtTest>
#include <string>

using numbers::ConversionError;

// Runs tables of accepted and refused texts through numbers::readReal and numbers::readInteger.
// Real results are compared through exactBits, so a wrong last bit or a lost minus sign fails;
// refused texts must throw ConversionError. The separators are state shared by the whole numbers
// module, and some tests change them without putting them back, so init sets them again before
// each test and row. The two readers differ at the edges: readReal trims both ends and stops at a
// NUL, while readInteger skips leading blanks only and refuses a NUL.
class TestReading : public QObject {
    Q_OBJECT
private slots:
    void init() { pinSeparators(); }

    void readsNumbers_data();
    void readsNumbers();
    void refusesText_data();
    void refusesText();
    void lengthLimitAfterTrimming();
    void thousandsSeparatorRefused();
    void otherDecimalSeparator();
    void errorNamesTheText();
    void readsIntegers_data();
    void readsIntegers();
    void refusesIntegers_data();
    void refusesIntegers();
};

void TestReading::readsNumbers_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<long double>("expected");
    auto row = [](const char* name, QByteArray text, long double expected) { QTest::newRow(name) << text << expected; };
    row("plain", "1.5", 1.5L);
    row("blanks around", "  1.5  ", 1.5L);
    row("tabs and line ends around", "\t1.5\r\n", 1.5L);
    // Control characters are trimmed like blanks. The literal is split because a hexadecimal
    // escape takes every hexadecimal digit after it, so \x1f7 would be read as one escape.
    row("control characters around",
        "\x01\x1f"
        "7"
        "\x1f",
        7.0L);
    // The explicit length of 7 keeps the NUL and the three letters after it in the array; without
    // it the QByteArray would end at the NUL.
    row("text after a NUL ignored", QByteArray("2.5\0abc", 7), 2.5L);
    row("leading point", ".5", 0.5L);
    row("trailing point", "5.", 5.0L);
    row("exponent", "1e3", 1000.0L);
    row("exponent, capital and signed", "+.5E-3", 0.0005L);
    row("plus sign", "+12", 12.0L);
    row("negative zero keeps its sign", "-0", -0.0L);
    row("leading zeros", "000012.50", 12.5L);
    // Up to 19 digits and powers up to 10^27 give the nearest extended value.
    row("nearest: one tenth", "0.1", 0.1L);
    row("nearest: 0.0043", "0.0043", 0.0043L);
    row("nearest: 22.7", "22.7", 22.7L);
    // This value is below 2^64 = 18446744073709551616, so it still fits an unsigned 64-bit integer
    // and no digit is rounded.
    row("19 digits are exact", "9999999999999999999", 9999999999999999999.0L);
    // Where the digits leave 64-bit integers for extended arithmetic: 2^64
    // itself, and 2^64 + 3 (rounded to 2^64 + 4) with a decimal after it.
    row("2^64", "18446744073709551616", 0x1p64L);
    // Extended values just above 2^64 are 2 apart, so 2^64 + 3 is a tie between 2^64 + 2 and 2^64
    // + 4, and the even mantissa wins.
    row("just past 2^64, with a decimal", "18446744073709551619.5", 18446744073709551620.0L);
    // More than 19 digits: each step value * 10 + digit rounds, unlike a
    // correctly rounded parse.
    row("23 digits accumulate with rounding", "12345678901234567890123", 0xa750ad939d9c5091p+10L);
    row("30 digits scaled down", "123456789012345678901234567890e-10", 0xab54a98ceb1f0ad1p+0L);
    // The power of ten is built by repeated multiplication, so 10^4932 carries
    // the roundings of every step.
    row("largest power of ten", "1e4932", 0xd72cb2a95c7ef6cdp+16320L);
    // From 10^4933 on the power is infinite: dividing by it gives zero.
    row("power beyond range divides to zero", "1e-4950", 0.0L);
    row("negative tiny keeps its sign", "-1e-5000", -0.0L);
    // Leading zeros in the exponent carry no weight, however many there are: this one is -1.
    row("exponent with many digits", "1e-0000000000000000000000000001", 0.1L);
    // The exponent is too long for a 64-bit integer. It must count as huge and not wrap round to
    // some ordinary power.
    row("huge negative exponent", "5e-99999999999999999999999", 0.0L);
    // Four decimals against an exponent of 4 leave 10^0, so the digits 12 come out unscaled.
    row("decimals cancel the exponent", "0.0012e4", 12.0L);
}

void TestReading::readsNumbers()
{
    QFETCH(QByteArray, text);
    QFETCH(long double, expected);
    QCOMPARE(exactBits(numbers::readReal(std::string_view(text.constData(), text.size()))), exactBits(expected));
}

void TestReading::refusesText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("blanks only") << QByteArray("   ");
    QTest::newRow("comma") << QByteArray("1,5");
    QTest::newRow("blank inside") << QByteArray("1 5");
    QTest::newRow("letters") << QByteArray("abc");
    QTest::newRow("lone point") << QByteArray(".");
    QTest::newRow("second point") << QByteArray("1.5.2");
    QTest::newRow("sign only") << QByteArray("-");
    QTest::newRow("double sign") << QByteArray("--1");
    QTest::newRow("exponent without digits") << QByteArray("1e");
    QTest::newRow("exponent sign without digits") << QByteArray("1e+");
    QTest::newRow("exponent without mantissa") << QByteArray("e5");
    QTest::newRow("hexadecimal") << QByteArray("0x10");
    QTest::newRow("infinity word") << QByteArray("inf");
    QTest::newRow("not-a-number word") << QByteArray("nan");
    // In UTF-8 the no-break space is two bytes, both above the control characters and the blank.
    // The literal is split so that the digit 1 does not join the \xa0 escape.
    QTest::newRow("no-break space is not trimmed") << QByteArray("\xc2\xa0"
                                                                 "1.5");
    // A NUL ends the text even at the front, so nothing is left to read. The length of 4 keeps the
    // digits in the array, and the split stops \01 from forming one octal escape.
    QTest::newRow("NUL first") << QByteArray("\0"
                                             "1.5",
        4);
    QTest::newRow("overflow") << QByteArray("1e4933");
    // The power 10^4931 is still finite; it is the product, 9.9 * 10^4932, that passes the largest
    // extended value of about 1.19 * 10^4932.
    QTest::newRow("overflow of a large mantissa") << QByteArray("99e4931");
    // Zero times infinity is not a number, so the text is refused although its mathematical value
    // is 0. With a negative exponent the same infinite power divides and gives an accepted zero.
    QTest::newRow("zero times an infinite power") << QByteArray("0e5000");
    QTest::newRow("huge exponent") << QByteArray("1e99999999999999999999");
}

void TestReading::refusesText()
{
    QFETCH(QByteArray, text);
    QVERIFY_THROWS_EXCEPTION(ConversionError, numbers::readReal(std::string_view(text.constData(), text.size())));
}

void TestReading::lengthLimitAfterTrimming()
{
    const std::string longest = "1" + std::string(254, '0'); // 255 characters
    // With its four blanks the text has 259 characters and is still read, so the limit of 255
    // applies to what trimming leaves. A correctly rounded result would equal 1e254L; the strict
    // comparison also counts on the roundings of the digit steps ending above it.
    QCOMPARE(numbers::readReal("  " + longest + "  ") > 1e254L, true);
    QVERIFY_THROWS_EXCEPTION(ConversionError, numbers::readReal(longest + "0"));
}

void TestReading::thousandsSeparatorRefused()
{
    numbers::setThousandsSeparator(",");
    QVERIFY_THROWS_EXCEPTION(ConversionError, numbers::readReal("1,000"));
    // Anywhere in the text, even at an end and outside the number.
    QVERIFY_THROWS_EXCEPTION(ConversionError, numbers::readReal("1.5,"));
    numbers::setThousandsSeparator("\u202f");
    QVERIFY_THROWS_EXCEPTION(ConversionError, numbers::readReal("1\u202f000"));
    // A thousands separator equal to the decimal one is no reason to refuse.
    numbers::setThousandsSeparator(".");
    QCOMPARE(exactBits(numbers::readReal("1.5")), exactBits(1.5L));
}

void TestReading::otherDecimalSeparator()
{
    numbers::setDecimalSeparator(',');
    QCOMPARE(exactBits(numbers::readReal("1,5")), exactBits(1.5L));
    // The decimal separator replaces the point and is not added to it: with a comma set, 1.5 is no
    // longer a number.
    QVERIFY_THROWS_EXCEPTION(ConversionError, numbers::readReal("1.5"));
}

void TestReading::errorNamesTheText()
{
    try {
        numbers::readReal("abc");
        // Without this line the test would pass when nothing is thrown. The try block stands in
        // for the exception macro because the message itself is examined.
        QFAIL("abc was read");
    } catch (const ConversionError& error) {
        QVERIFY(QString::fromUtf8(error.what()).contains("abc"));
    }
}

void TestReading::readsIntegers_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("expected");
    QTest::newRow("plain") << QByteArray("12") << 12;
    QTest::newRow("leading blanks and tabs") << QByteArray(" \t 8") << 8;
    QTest::newRow("signs") << QByteArray("-5") << -5;
    QTest::newRow("plus") << QByteArray("+7") << 7;
    QTest::newRow("minus zero") << QByteArray("-0") << 0;
    QTest::newRow("leading zeros") << QByteArray("007") << 7;
    QTest::newRow("largest") << QByteArray("2147483647") << 2147483647;
    // 2147483648 does not fit an int, so the literal is a long long that is narrowed only after
    // the minus sign has been applied.
    QTest::newRow("smallest") << QByteArray("-2147483648") << int(-2147483648LL);
    QTest::newRow("dollar hexadecimal") << QByteArray("$1f") << 31;
    QTest::newRow("x hexadecimal") << QByteArray("x10") << 16;
    QTest::newRow("X hexadecimal") << QByteArray("X10") << 16;
    QTest::newRow("0x hexadecimal") << QByteArray("0xFF") << 255;
    QTest::newRow("0X hexadecimal") << QByteArray("0X7fffffff") << 2147483647;
    QTest::newRow("binary") << QByteArray("%101") << 5;
    QTest::newRow("octal") << QByteArray("&17") << 15;
    // Any 32-bit pattern is taken in the other bases.
    QTest::newRow("pattern of -1") << QByteArray("$FFFFFFFF") << -1;
    // The width limit counts significant bits and not characters: ten digits are fine here, while
    // $100000000 with nine needs 33 bits and is refused.
    QTest::newRow("hexadecimal leading zeros") << QByteArray("$00000000FF") << 255;
    // The pattern is turned into a signed value first, -1, and the minus sign then makes it 1.
    QTest::newRow("negated pattern") << QByteArray("-$FFFFFFFF") << 1;
    // The pattern is -2^31, whose negation does not fit 32 bits and wraps round to the same value.
    QTest::newRow("negated smallest pattern") << QByteArray("-$80000000") << int(-2147483648LL);
}

void TestReading::readsIntegers()
{
    QFETCH(QByteArray, text);
    QFETCH(int, expected);
    QCOMPARE(numbers::readInteger(std::string_view(text.constData(), text.size())), expected);
}

void TestReading::refusesIntegers_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("trailing blank") << QByteArray("5 ");
    QTest::newRow("sign only") << QByteArray("-");
    QTest::newRow("blank after sign") << QByteArray("- 5");
    // The decimal limit depends on the sign: 2147483648 is refused here but accepted with a minus
    // in front.
    QTest::newRow("above the largest") << QByteArray("2147483648");
    QTest::newRow("below the smallest") << QByteArray("-2147483649");
    QTest::newRow("pattern wider than 32 bits") << QByteArray("$100000000");
    QTest::newRow("prefix without digits") << QByteArray("$");
    QTest::newRow("0x without digits") << QByteArray("0x");
    QTest::newRow("digit outside the base") << QByteArray("%102");
    QTest::newRow("octal digit 8") << QByteArray("&8");
    QTest::newRow("decimal point") << QByteArray("1.0");
    QTest::newRow("NUL is a bad character") << QByteArray("1\0"
                                                          "2",
        3);
    QTest::newRow("letters") << QByteArray("abc");
}

void TestReading::refusesIntegers()
{
    QFETCH(QByteArray, text);
    QVERIFY_THROWS_EXCEPTION(ConversionError, numbers::readInteger(std::string_view(text.constData(), text.size())));
}

QTEST_APPLESS_MAIN(TestReading)
#include "tst_reading.moc"
