// Thousands of random values and readings against a table written by an
// independent model of the same rules in exact rational arithmetic
// (reference/make_cases.py): every character and every bit must agree.
#include "exact_text.h"

#include <QFile>
#include <QtTest>
#include <cstdlib>

// Turns each line of a tab-separated table into one test row and compares the result with the
// model's. The first field selects the function: r reads a number, g writes the general text, f
// with a count writes fixed decimals, and what remains goes to ChiffresSignif with its count of
// digits.
class TestReference : public QObject {
    Q_OBJECT
private slots:
    void init() { pinSeparators(); }
    void agreesWithTheModel_data();
    void agreesWithTheModel();
};

void TestReference::agreesWithTheModel_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("expected");
    QFile table(QStringLiteral(REFERENCE_CASES));
    QVERIFY2(table.open(QIODevice::ReadOnly), REFERENCE_CASES);
    int lineNumber = 0;
    while (!table.atEnd()) {
        // The last character is cut off unseen, so every line of the table, the final one
        // included, must end in a single newline.
        const QList<QByteArray> fields = table.readLine().chopped(1).split('\t');
        ++lineNumber;
        QVERIFY(fields.size() == 3);
        QTest::addRow("line %d: %s %s", lineNumber, fields[0].constData(), fields[1].constData())
            << QString::fromLatin1(fields[0]) << fields[1] << QString::fromUtf8(fields[2]);
    }
    // An empty table would otherwise add no rows and check nothing.
    QVERIFY(lineNumber > 0);
}

void TestReference::agreesWithTheModel()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, input);
    QFETCH(QString, expected);
    if (kind == "r") {
        if (expected == "ERR") {
            QVERIFY_THROWS_EXCEPTION(numbers::ConversionError, numbers::readReal(input.toStdString()));
        } else {
            // The expected value is parsed back and formatted again, so its spelling in the table
            // need not match that of exactBits.
            const long double value = std::strtold(expected.toLatin1().constData(), nullptr);
            QCOMPARE(exactBits(numbers::readReal(input.toStdString())), exactBits(value));
        }
        return;
    }
    // Hexadecimal bits read exactly.
    const long double value = std::strtold(input.constData(), nullptr);
    // A kind of f4 gives 4. For g nothing follows the letter, so the count is 0 and goes unused.
    const int count = kind.mid(1).toInt();
    std::string text;
    if (kind == "g")
        text = numbers::generalText(value);
    else if (kind.startsWith('f'))
        text = numbers::fixedText(value, count);
    else
        text = numbers::ChiffresSignif(count, value);
    QCOMPARE(QString::fromStdString(text), expected);
}

QTEST_APPLESS_MAIN(TestReference)
#include "tst_reference.moc"
