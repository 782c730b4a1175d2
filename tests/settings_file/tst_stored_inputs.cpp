// The settings file's eleven lines without a window: which line is which input,
// what the window starts from (the lines applied up to where the file stops,
// the defaults over them unless every line applied), when a file is restored
// in full, and the bytes a save writes.
#include "settings_file/settings_file.h"
#include "settings_file/stored_inputs.h"

#include <QTest>

#include <optional>
#include <string_view>

using settings_file::Found;
using settings_file::Value;
using ValueList = QList<Value>;
// The eleven starting values, nothing where the control keeps its own.
using Start = QList<std::optional<Value>>;

Q_DECLARE_METATYPE(ValueList)
Q_DECLARE_METATYPE(Start)
Q_DECLARE_METATYPE(settings_file::Found)

// For QCOMPARE's report: the index, or the text escaped.
char* toString(const Value& value)
{
    const int* index = std::get_if<int>(&value);
    return index ? QTest::toString(*index) : QTest::toString(std::get<QString>(value));
}

char* toString(const std::optional<Value>& value)
{
    return value ? toString(*value) : qstrdup("(the control's own)");
}

namespace {

const QByteArray kFile = "12\r\n21\r\n0\r\n42\r\n36\r\n24\r\n0.02\r\n3\r\n2\r\n0.005\r\n2\r\n";
const ValueList kValues{12, 21, 0, "42", "36", "24", "0.02", "3", 2, "0.005", "2"};

// No value: the control keeps the one it was built with.
const std::optional<Value> kOwn;
// The defaults, written out apart from the program's table: format 24 x 36,
// 50 mm, F/5,6, distance 10, the computed circle, coefficient 1.5.
const Start kDefaults{8, 11, 5, kOwn, kOwn, kOwn, kOwn, "10", 0, kOwn, "1.5"};

// What was read at start: a regular file holding `bytes`.
Found file(const QByteArray& bytes)
{
    return {Found::State::Read, bytes};
}

// Every line's value given, as a file restored line by line gives them.
Start given(const ValueList& values)
{
    return Start(values.begin(), values.end());
}

// kFile's first `lines` values, then the defaults over them: where the file
// stopped after line `lines`.
Start stoppedAfter(int lines)
{
    Start start = kDefaults;
    for (int line = 0; line < lines; ++line)
        if (!kDefaults[line])
            start[line] = kValues[line];
    return start;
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
    QTest::addColumn<Found>("found");
    QTest::addColumn<Start>("start");

    // Nothing read: the defaults, the other boxes as they are.
    QTest::newRow("no file") << Found{Found::State::Nothing} << kDefaults;
    QTest::newRow("a file not read") << Found{Found::State::Unread} << kDefaults;
    QTest::newRow("eleven good lines") << file(kFile) << given(kValues);
    // Line ends: any break splits, a final one adds no line.
    QTest::newRow("LF") << file(QByteArray(kFile).replace("\r\n", "\n")) << given(kValues);
    QTest::newRow("lone CR") << file(QByteArray(kFile).replace("\r\n", "\r")) << given(kValues);
    QTest::newRow("no final break") << file(kFile.chopped(2)) << given(kValues);
    QTest::newRow("LF then CR is two breaks: an empty focal index")
        << file(QByteArray(kFile).replace(2, 2, "\n\r")) << stoppedAfter(1);
    // More lines than eleven: the eleven are taken.
    QTest::newRow("trailing empty line") << file(kFile + "\r\n") << given(kValues);
    QTest::newRow("extra lines") << file(kFile + "notes\r\nmore\r\n") << given(kValues);
    // Fewer: the lines before the first one missing, then the defaults over
    // them; the boxes the defaults leave keep what the file gave.
    QTest::newRow("missing line 1: empty file") << file(QByteArray()) << kDefaults;
    for (int missing = 2; missing <= 11; ++missing)
        QTest::addRow("missing line %d", missing) << file(firstLines(missing - 1)) << stoppedAfter(missing - 1);
    QTest::newRow("ends after line 7")
        << file(firstLines(7)) << Start{8, 11, 5, "42", "36", "24", "0.02", "10", 0, kOwn, "1.5"};
    // An index that cannot be read stops the restore there.
    QTest::newRow("unreadable format index") << file(withLine(1, "abc")) << kDefaults;
    QTest::newRow("unreadable focal index") << file(withLine(2, "abc")) << kDefaults;
    QTest::newRow("unreadable aperture index") << file(withLine(3, "3.0")) << kDefaults;
    QTest::newRow("unreadable mode index") << file(withLine(9, "deux")) << stoppedAfter(8);
    QTest::newRow("empty index line") << file(withLine(1, "")) << kDefaults;
    QTest::newRow("index with a trailing blank") << file(withLine(1, "12 ")) << kDefaults;
    QTest::newRow("index beyond 32 bits") << file(withLine(2, "2147483648")) << kDefaults;
    QTest::newRow("index with leading blanks") << file(withLine(1, "  12")) << given(kValues);
    QTest::newRow("hexadecimal index") << file(withLine(1, "$A")) << given(with("format", 10));
    // A list's index outside its entries, -1 included, gives it its default
    // entry: 24 x 36, 50 mm, F/5,6; the lines after it apply.
    QTest::newRow("format -1 takes 24 x 36") << file(withLine(1, "-1")) << given(with("format", 8));
    QTest::newRow("format 99 takes 24 x 36") << file(withLine(1, "99")) << given(with("format", 8));
    QTest::newRow("format past its list") << file(withLine(1, "13")) << given(with("format", 8));
    QTest::newRow("focal past its list") << file(withLine(2, "22")) << given(with("focal", 11));
    QTest::newRow("focal far past its list") << file(withLine(2, "99")) << given(with("focal", 11));
    QTest::newRow("aperture past its list") << file(withLine(3, "11")) << given(with("aperture", 5));
    // The mode: -1 is none; outside -1 to 2 the restore stops there, and the
    // distance of line 8 gives way to the default.
    QTest::newRow("mode -1: none") << file(withLine(9, "-1")) << given(with("circle mode", -1));
    QTest::newRow("mode -2 stops") << file(withLine(9, "-2")) << stoppedAfter(8);
    QTest::newRow("mode 3 stops") << file(withLine(9, "3")) << stoppedAfter(8);
    QTest::newRow("ninth line 5 stops")
        << file(withLine(9, "5")) << Start{8, 11, 5, "42", "36", "24", "0.02", "10", 0, kOwn, "1.5"};
    // Texts are taken as they are, numbers or not, cut to what a box holds.
    QTest::newRow("empty text line") << file(withLine(8, "")) << given(with("distance", QString()));
    QTest::newRow("text with blanks and a comma")
        << file(withLine(7, " 0,03 ")) << given(with("imposed circle", " 0,03 "));
    QTest::newRow("UTF-8 text") << file(withLine(6, "6,6 \xc2\xb5m"))
                                << given(with("typed height", QStringLiteral("6,6 µm")));
    QTest::newRow("non-UTF-8 bytes") << file(withLine(4, "4\xb5"))
                                     << given(with("typed focal", QStringLiteral("4\uFFFD")));
    QTest::newRow("text as long as a box holds")
        << file(withLine(8, kOverlong.chopped(1)))
        << given(with("distance", QString::fromLatin1(kOverlong.chopped(1))));
    QTest::newRow("longer text cut") << file(withLine(11, kOverlong))
                                     << given(with("photosite factor", QString::fromLatin1(kOverlong.chopped(1))));
}

void StoredInputsTest::restore()
{
    QFETCH(Found, found);
    QFETCH(Start, start);
    const settings_file::Restore restored = settings_file::restore(found);
    QCOMPARE(Start(restored.values.begin(), restored.values.end()), start);
}

void StoredInputsTest::verdict_data()
{
    // Restored in full: the window holds the whole file as it was, so a save
    // may replace it with no copy kept.
    QTest::addColumn<Found>("found");
    QTest::addColumn<bool>("inFull");

    QTest::newRow("a file as a save writes it") << file(kFile) << true;
    QTest::newRow("LF") << file(QByteArray(kFile).replace("\r\n", "\n")) << true;
    QTest::newRow("lone CR") << file(QByteArray(kFile).replace("\r\n", "\r")) << true;
    QTest::newRow("no final break") << file(kFile.chopped(2)) << true;
    QTest::newRow("index with leading blanks") << file(withLine(1, "  12")) << true;
    QTest::newRow("mode -1") << file(withLine(9, "-1")) << true;
    QTest::newRow("UTF-8 text") << file(withLine(6, "6,6 \xc2\xb5m")) << true;
    QTest::newRow("text as long as a box holds") << file(withLine(8, kOverlong.chopped(1))) << true;
    // Each way a file is not.
    QTest::newRow("no file") << Found{Found::State::Nothing} << false;
    QTest::newRow("a file not read") << Found{Found::State::Unread} << false;
    QTest::newRow("format -1") << file(withLine(1, "-1")) << false;
    QTest::newRow("format past its list") << file(withLine(1, "13")) << false;
    QTest::newRow("focal past its list") << file(withLine(2, "22")) << false;
    QTest::newRow("aperture past its list") << file(withLine(3, "11")) << false;
    QTest::newRow("mode past its choices") << file(withLine(9, "3")) << false;
    QTest::newRow("mode below -1") << file(withLine(9, "-2")) << false;
    QTest::newRow("unreadable index") << file(withLine(2, "abc")) << false;
    QTest::newRow("text longer than its box") << file(withLine(4, kOverlong)) << false;
    QTest::newRow("empty file") << file(QByteArray()) << false;
    QTest::newRow("ten lines") << file(firstLines(10)) << false;
    QTest::newRow("LF then CR is two breaks") << file(QByteArray(kFile).replace(2, 2, "\n\r")) << false;
    QTest::newRow("trailing empty line") << file(kFile + "\r\n") << false;
    QTest::newRow("extra lines") << file(kFile + "notes\r\nmore\r\n") << false;
    QTest::newRow("non-UTF-8 bytes") << file(withLine(4, "4\xb5")) << false;
}

void StoredInputsTest::verdict()
{
    QFETCH(Found, found);
    QFETCH(bool, inFull);
    QCOMPARE(settings_file::restore(found).inFull, inFull);
}

void StoredInputsTest::written_data()
{
    QTest::addColumn<ValueList>("values");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<ValueList>("readBack"); // what a restore then starts from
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
    const settings_file::Restore restored = settings_file::restore(file(bytes));
    QCOMPARE(Start(restored.values.begin(), restored.values.end()), given(readBack));
    QCOMPARE(restored.inFull, inFull);
}

QTEST_GUILESS_MAIN(StoredInputsTest)
#include "tst_stored_inputs.moc"
