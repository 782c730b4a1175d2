// The settings file's eleven lines without a window: which line is which input,
// where a restore stops and what it takes, when a file is restored in full,
// and the bytes a save writes.
#include "settings_file/settings_file.h"
#include "settings_file/stored_inputs.h"

#include <QTest>

#include <string_view>

using settings_file::Value;
using ValueList = QList<Value>;

Q_DECLARE_METATYPE(ValueList)

// For QCOMPARE's report: the index, or the text escaped.
char* toString(const Value& value)
{
    const int* index = std::get_if<int>(&value);
    return index ? QTest::toString(*index) : QTest::toString(std::get<QString>(value));
}

namespace {

const QByteArray kFile = "12\r\n21\r\n0\r\n42\r\n36\r\n24\r\n0.02\r\n3\r\n2\r\n0.005\r\n2\r\n";
const ValueList kValues{12, 21, 0, "42", "36", "24", "0.02", "3", 2, "0.005", "2"};

// The first `lines` values of kFile.
ValueList upTo(int lines)
{
    return kValues.first(lines);
}

// kValues with the line named `name` holding `value`.
ValueList with(std::string_view name, const Value& value)
{
    ValueList values = kValues;
    for (int line = 0; line < settings_file::kLines; ++line)
        if (name == settings_file::kLineTable[line].name)
            values[line] = value;
    return values;
}

settings_file::Values asLines(const ValueList& list)
{
    settings_file::Values values;
    std::copy(list.begin(), list.end(), values.begin());
    return values;
}

// The first `count` lines of kFile.
QByteArray firstLines(int count)
{
    QByteArray lines;
    for (const QByteArray& line : kFile.split('\n').first(count))
        lines += line + '\n';
    return lines;
}

// kFile with line `number` made `text`.
QByteArray withLine(int number, const QByteArray& text)
{
    QList<QByteArray> lines = kFile.split('\n');
    lines[number - 1] = text + '\r';
    return lines.join('\n');
}

// A box's text one character longer than the boxes hold.
const QByteArray kOverlong(settings_file::kBoxLength + 1, '3');

} // namespace

class StoredInputsTest : public QObject {
    Q_OBJECT

private slots:
    void restore_data();
    void restore();
    void verdict_data();
    void verdict();
    void written_data();
    void written();
};

void StoredInputsTest::restore_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<ValueList>("applied");

    QTest::newRow("eleven good lines") << kFile << kValues;
    // Line ends: any break splits, a final one adds no line.
    QTest::newRow("LF") << QByteArray(kFile).replace("\r\n", "\n") << kValues;
    QTest::newRow("lone CR") << QByteArray(kFile).replace("\r\n", "\r") << kValues;
    QTest::newRow("no final break") << kFile.chopped(2) << kValues;
    QTest::newRow("LF then CR is two breaks") << QByteArray(kFile).replace(2, 2, "\n\r") << upTo(1);
    // More lines than eleven: the eleven are taken.
    QTest::newRow("trailing empty line") << kFile + "\r\n" << kValues;
    QTest::newRow("extra lines") << kFile + "notes\r\nmore\r\n" << kValues;
    // Fewer: the restore stops at the first line missing, after taking the
    // lines before it.
    QTest::newRow("missing line 1: empty file") << QByteArray() << upTo(0);
    for (int missing = 2; missing <= 11; ++missing)
        QTest::addRow("missing line %d", missing) << firstLines(missing - 1) << upTo(missing - 1);
    // An index that cannot be read stops the restore there.
    QTest::newRow("unreadable format index") << withLine(1, "abc") << upTo(0);
    QTest::newRow("unreadable focal index") << withLine(2, "abc") << upTo(1);
    QTest::newRow("unreadable aperture index") << withLine(3, "3.0") << upTo(2);
    QTest::newRow("unreadable mode index") << withLine(9, "deux") << upTo(8);
    QTest::newRow("empty index line") << withLine(1, "") << upTo(0);
    QTest::newRow("index with a trailing blank") << withLine(1, "12 ") << upTo(0);
    QTest::newRow("index beyond 32 bits") << withLine(2, "2147483648") << upTo(1);
    QTest::newRow("index with leading blanks") << withLine(1, "  12") << kValues;
    QTest::newRow("hexadecimal index") << withLine(1, "$A") << with("format", 10);
    // A list's index outside its entries, -1 included, gives it its default
    // entry: 24 x 36, 50 mm, F/5,6.
    QTest::newRow("format -1 takes 24 x 36") << withLine(1, "-1") << with("format", 8);
    QTest::newRow("format past its list") << withLine(1, "13") << with("format", 8);
    QTest::newRow("focal past its list") << withLine(2, "22") << with("focal", 11);
    QTest::newRow("focal far past its list") << withLine(2, "99") << with("focal", 11);
    QTest::newRow("aperture past its list") << withLine(3, "11") << with("aperture", 5);
    // The mode: -1 is none; outside -1 to 2 the restore stops there.
    QTest::newRow("mode -1: none") << withLine(9, "-1") << with("circle mode", -1);
    QTest::newRow("mode -2 stops") << withLine(9, "-2") << upTo(8);
    QTest::newRow("mode 3 stops") << withLine(9, "3") << upTo(8);
    QTest::newRow("mode 5 stops") << withLine(9, "5") << upTo(8);
    // Texts are taken as they are, numbers or not, cut to what a box holds.
    QTest::newRow("empty text line") << withLine(8, "") << with("distance", QString());
    QTest::newRow("text with blanks and a comma") << withLine(7, " 0,03 ") << with("imposed circle", " 0,03 ");
    QTest::newRow("UTF-8 text") << withLine(6, "6,6 \xc2\xb5m") << with("typed height", QStringLiteral("6,6 µm"));
    QTest::newRow("non-UTF-8 bytes") << withLine(4, "4\xb5") << with("typed focal", QStringLiteral("4\uFFFD"));
    QTest::newRow("text as long as a box holds")
        << withLine(8, kOverlong.chopped(1)) << with("distance", QString::fromLatin1(kOverlong.chopped(1)));
    QTest::newRow("longer text cut") << withLine(11, kOverlong)
                                     << with("photosite factor", QString::fromLatin1(kOverlong.chopped(1)));
}

void StoredInputsTest::restore()
{
    QFETCH(QByteArray, content);
    QFETCH(ValueList, applied);
    QCOMPARE(settings_file::restore(content).applied, applied);
}

void StoredInputsTest::verdict_data()
{
    // Restored in full: the window holds the whole file as it was, so a save
    // may replace it with no copy kept.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("inFull");

    QTest::newRow("a file as a save writes it") << kFile << true;
    QTest::newRow("LF") << QByteArray(kFile).replace("\r\n", "\n") << true;
    QTest::newRow("lone CR") << QByteArray(kFile).replace("\r\n", "\r") << true;
    QTest::newRow("no final break") << kFile.chopped(2) << true;
    QTest::newRow("index with leading blanks") << withLine(1, "  12") << true;
    QTest::newRow("mode -1") << withLine(9, "-1") << true;
    QTest::newRow("UTF-8 text") << withLine(6, "6,6 \xc2\xb5m") << true;
    QTest::newRow("text as long as a box holds") << withLine(8, kOverlong.chopped(1)) << true;
    // Each way a file is not.
    QTest::newRow("format -1") << withLine(1, "-1") << false;
    QTest::newRow("format past its list") << withLine(1, "13") << false;
    QTest::newRow("focal past its list") << withLine(2, "22") << false;
    QTest::newRow("aperture past its list") << withLine(3, "11") << false;
    QTest::newRow("mode past its choices") << withLine(9, "3") << false;
    QTest::newRow("mode below -1") << withLine(9, "-2") << false;
    QTest::newRow("unreadable index") << withLine(2, "abc") << false;
    QTest::newRow("text longer than its box") << withLine(4, kOverlong) << false;
    QTest::newRow("empty file") << QByteArray() << false;
    QTest::newRow("ten lines") << firstLines(10) << false;
    QTest::newRow("LF then CR is two breaks") << QByteArray(kFile).replace(2, 2, "\n\r") << false;
    QTest::newRow("trailing empty line") << kFile + "\r\n" << false;
    QTest::newRow("extra lines") << kFile + "notes\r\nmore\r\n" << false;
    QTest::newRow("non-UTF-8 bytes") << withLine(4, "4\xb5") << false;
}

void StoredInputsTest::verdict()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, inFull);
    QCOMPARE(settings_file::restore(content).inFull, inFull);
}

void StoredInputsTest::written_data()
{
    QTest::addColumn<ValueList>("values");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<ValueList>("readBack"); // what a restore then applies
    QTest::addColumn<bool>("inFull");        // and its verdict

    QTest::newRow("eleven inputs") << kValues << kFile << kValues << true;
    const ValueList defaults{8, 11, 5, "", "", "", "", "10", 0, "", "1.5"};
    QTest::newRow("defaults and empty boxes")
        << defaults << QByteArray("8\r\n11\r\n5\r\n\r\n\r\n\r\n\r\n10\r\n0\r\n\r\n1.5\r\n") << defaults << true;
    // Written as -1; read back, the lists take their default entries.
    QTest::newRow("nothing selected: -1") << ValueList{-1, -1, -1, "", "", "", "", "", -1, "", ""}
                                          << QByteArray("-1\r\n-1\r\n-1\r\n\r\n\r\n\r\n\r\n\r\n-1\r\n\r\n\r\n")
                                          << ValueList{8, 11, 5, "", "", "", "", "", -1, "", ""} << false;
    const ValueList asTyped{12, 21, 0, "abc", "36", QStringLiteral("6,6 µm"), "0,03", "  7 ", 2, "0.005", "2"};
    QTest::newRow("texts as typed, in UTF-8")
        << asTyped << QByteArray("12\r\n21\r\n0\r\nabc\r\n36\r\n6,6 \xc2\xb5m\r\n0,03\r\n  7 \r\n2\r\n0.005\r\n2\r\n")
        << asTyped << true;
    // A line break in a text would shift the lines after it.
    QTest::newRow("line break in a text becomes a blank")
        << ValueList{12, 21, 0, "1\n2", "36", "24", "5\r6", "3", 2, "0.005", "3\r\n4"}
        << QByteArray("12\r\n21\r\n0\r\n1 2\r\n36\r\n24\r\n5 6\r\n3\r\n2\r\n0.005\r\n3 4\r\n")
        << ValueList{12, 21, 0, "1 2", "36", "24", "5 6", "3", 2, "0.005", "3 4"} << true;
    QTest::newRow("LF then CR become two blanks")
        << with("distance", "1\n\r2")
        << QByteArray("12\r\n21\r\n0\r\n42\r\n36\r\n24\r\n0.02\r\n1  2\r\n2\r\n0.005\r\n2\r\n")
        << with("distance", "1  2") << true;
}

void StoredInputsTest::written()
{
    QFETCH(ValueList, values);
    QFETCH(QByteArray, bytes);
    QFETCH(ValueList, readBack);
    QFETCH(bool, inFull);
    const QStringList lines = settings_file::linesOf(asLines(values));
    QCOMPARE(lines.size(), settings_file::kLines);
    QCOMPARE(settings_file::contentOf(lines), bytes);
    const settings_file::Restore found = settings_file::restore(bytes);
    QCOMPARE(found.applied, readBack);
    QCOMPARE(found.inFull, inFull);
}

QTEST_GUILESS_MAIN(StoredInputsTest)
#include "tst_stored_inputs.moc"
