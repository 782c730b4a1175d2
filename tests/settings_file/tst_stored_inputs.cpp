// The settings file's eleven lines without a window: which line is which input,
// where a restore stops and what it hands on, and the bytes a save writes.
#include "settings_file/settings_file.h"
#include "settings_file/stored_inputs.h"

#include <QTest>

using settings_file::StoredInputs;

Q_DECLARE_METATYPE(StoredInputs)

namespace settings_file {

// For QCOMPARE's report: the inputs as the file's lines would read, escaped.
char* toString(const StoredInputs& inputs)
{
    QStringList fields{QString::number(inputs.format), QString::number(inputs.focal),
        QString::number(inputs.aperture), inputs.typedFocal, inputs.typedWidth, inputs.typedHeight,
        inputs.imposedCircle, inputs.distance, QString::number(inputs.circleMode), inputs.photositeSize,
        inputs.photositeFactor};
    return QTest::toString(fields.join(QStringLiteral(" | ")));
}

} // namespace settings_file

namespace {

const QByteArray kFile = "12\r\n21\r\n0\r\n42\r\n36\r\n24\r\n0.02\r\n3\r\n2\r\n0.005\r\n2\r\n";
const StoredInputs kInputs{12, 21, 0, "42", "36", "24", "0.02", "3", 2, "0.005", "2"};

// kInputs as far as line `lines` of kFile; the inputs of the later lines keep
// their initial values.
StoredInputs upTo(int lines)
{
    StoredInputs in;
    int line = 0;
    if (line++ < lines)
        in.format = kInputs.format;
    if (line++ < lines)
        in.focal = kInputs.focal;
    if (line++ < lines)
        in.aperture = kInputs.aperture;
    if (line++ < lines)
        in.typedFocal = kInputs.typedFocal;
    if (line++ < lines)
        in.typedWidth = kInputs.typedWidth;
    if (line++ < lines)
        in.typedHeight = kInputs.typedHeight;
    if (line++ < lines)
        in.imposedCircle = kInputs.imposedCircle;
    if (line++ < lines)
        in.distance = kInputs.distance;
    if (line++ < lines)
        in.circleMode = kInputs.circleMode;
    if (line++ < lines)
        in.photositeSize = kInputs.photositeSize;
    if (line++ < lines)
        in.photositeFactor = kInputs.photositeFactor;
    return in;
}

// kInputs with one change.
template <typename Change>
StoredInputs with(Change change)
{
    StoredInputs in = kInputs;
    change(in);
    return in;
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

} // namespace

class StoredInputsTest : public QObject {
    Q_OBJECT

private slots:
    void restore_data();
    void restore();
    void written_data();
    void written();
};

void StoredInputsTest::restore_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("taken");
    QTest::addColumn<StoredInputs>("inputs");
    QTest::addColumn<bool>("plain"); // nothing of the file lost in restoring

    QTest::newRow("eleven good lines") << kFile << 11 << kInputs << true;
    // Line ends: any break splits, a final one adds no line.
    QTest::newRow("LF") << QByteArray(kFile).replace("\r\n", "\n") << 11 << kInputs << true;
    QTest::newRow("lone CR") << QByteArray(kFile).replace("\r\n", "\r") << 11 << kInputs << true;
    QTest::newRow("no final break") << kFile.chopped(2) << 11 << kInputs << true;
    QTest::newRow("LF then CR is two breaks") << QByteArray(kFile).replace(2, 2, "\n\r") << 1 << upTo(1) << false;
    // More lines than eleven: the eleven are taken, the rest would be lost.
    QTest::newRow("trailing empty line") << kFile + "\r\n" << 11 << kInputs << false;
    QTest::newRow("extra lines") << kFile + "notes\r\nmore\r\n" << 11 << kInputs << false;
    // Fewer: the restore stops at the first line missing, after taking the
    // lines before it.
    QTest::newRow("missing line 1: empty file") << QByteArray() << 0 << StoredInputs{} << false;
    for (int missing = 2; missing <= 11; ++missing)
        QTest::addRow("missing line %d", missing) << firstLines(missing - 1) << missing - 1 << upTo(missing - 1)
                                                  << false;
    // An index that cannot be read stops the restore there.
    QTest::newRow("unreadable format index") << withLine(1, "abc") << 0 << upTo(0) << true;
    QTest::newRow("unreadable focal index") << withLine(2, "abc") << 1 << upTo(1) << true;
    QTest::newRow("unreadable aperture index") << withLine(3, "3.0") << 2 << upTo(2) << true;
    QTest::newRow("unreadable mode index") << withLine(9, "deux") << 8 << upTo(8) << true;
    QTest::newRow("empty index line") << withLine(1, "") << 0 << upTo(0) << true;
    QTest::newRow("index with a trailing blank") << withLine(1, "12 ") << 0 << upTo(0) << true;
    QTest::newRow("index beyond 32 bits") << withLine(2, "2147483648") << 1 << upTo(1) << true;
    QTest::newRow("index with leading blanks") << withLine(1, "  12") << 11 << kInputs << true;
    QTest::newRow("hexadecimal index") << withLine(1, "$A") << 11
                                       << with([](StoredInputs& in) { in.format = 10; }) << true;
    // Indexes are handed on as read: the window judges them against its lists.
    QTest::newRow("index -1 handed on") << withLine(1, "-1") << 11
                                        << with([](StoredInputs& in) { in.format = -1; }) << true;
    QTest::newRow("index past its list handed on") << withLine(2, "99") << 11
                                                   << with([](StoredInputs& in) { in.focal = 99; }) << true;
    QTest::newRow("mode -2 handed on") << withLine(9, "-2") << 11
                                       << with([](StoredInputs& in) { in.circleMode = -2; }) << true;
    QTest::newRow("mode 5 handed on") << withLine(9, "5") << 11
                                      << with([](StoredInputs& in) { in.circleMode = 5; }) << true;
    // Texts are taken as they are, numbers or not.
    QTest::newRow("empty text line") << withLine(8, "") << 11
                                     << with([](StoredInputs& in) { in.distance.clear(); }) << true;
    QTest::newRow("text with blanks and a comma") << withLine(7, " 0,03 ") << 11
                                                  << with([](StoredInputs& in) { in.imposedCircle = " 0,03 "; })
                                                  << true;
    QTest::newRow("UTF-8 text") << withLine(6, "6,6 \xc2\xb5m") << 11
                                << with([](StoredInputs& in) { in.typedHeight = QStringLiteral("6,6 µm"); })
                                << true;
    QTest::newRow("non-UTF-8 bytes") << withLine(4, "4\xb5") << 11
                                     << with([](StoredInputs& in) { in.typedFocal = QStringLiteral("4\uFFFD"); })
                                     << false;
}

void StoredInputsTest::restore()
{
    QFETCH(QByteArray, content);
    QFETCH(int, taken);
    QFETCH(StoredInputs, inputs);
    QFETCH(bool, plain);
    const settings_file::Restore found = settings_file::restore(content);
    QCOMPARE(found.taken, taken);
    QCOMPARE(found.inputs, inputs);
    QCOMPARE(found.plain, plain);
}

void StoredInputsTest::written_data()
{
    QTest::addColumn<StoredInputs>("inputs");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<StoredInputs>("readBack"); // what a restore then takes

    QTest::newRow("eleven inputs") << kInputs << kFile << kInputs;
    const StoredInputs defaults{8, 11, 5, "", "", "", "", "10", 0, "", "1.5"};
    QTest::newRow("defaults and empty boxes")
        << defaults << QByteArray("8\r\n11\r\n5\r\n\r\n\r\n\r\n\r\n10\r\n0\r\n\r\n1.5\r\n") << defaults;
    QTest::newRow("nothing selected: -1") << StoredInputs{}
                                           << QByteArray("-1\r\n-1\r\n-1\r\n\r\n\r\n\r\n\r\n\r\n-1\r\n\r\n\r\n")
                                           << StoredInputs{};
    const StoredInputs asTyped = with([](StoredInputs& in) {
        in.typedFocal = "abc";
        in.typedHeight = QStringLiteral("6,6 µm");
        in.imposedCircle = "0,03";
        in.distance = "  7 ";
    });
    QTest::newRow("texts as typed, in UTF-8")
        << asTyped << QByteArray("12\r\n21\r\n0\r\nabc\r\n36\r\n6,6 \xc2\xb5m\r\n0,03\r\n  7 \r\n2\r\n0.005\r\n2\r\n")
        << asTyped;
    // A line break in a text would shift the lines after it.
    QTest::newRow("line break in a text becomes a blank")
        << with([](StoredInputs& in) {
               in.typedFocal = "1\n2";
               in.imposedCircle = "5\r6";
               in.photositeFactor = "3\r\n4";
           })
        << QByteArray("12\r\n21\r\n0\r\n1 2\r\n36\r\n24\r\n5 6\r\n3\r\n2\r\n0.005\r\n3 4\r\n")
        << with([](StoredInputs& in) {
               in.typedFocal = "1 2";
               in.imposedCircle = "5 6";
               in.photositeFactor = "3 4";
           });
    QTest::newRow("LF then CR become two blanks")
        << with([](StoredInputs& in) { in.distance = "1\n\r2"; })
        << QByteArray("12\r\n21\r\n0\r\n42\r\n36\r\n24\r\n0.02\r\n1  2\r\n2\r\n0.005\r\n2\r\n")
        << with([](StoredInputs& in) { in.distance = "1  2"; });
}

void StoredInputsTest::written()
{
    QFETCH(StoredInputs, inputs);
    QFETCH(QByteArray, bytes);
    QFETCH(StoredInputs, readBack);
    const QStringList lines = settings_file::linesOf(inputs);
    QCOMPARE(lines.size(), settings_file::kLines);
    QCOMPARE(settings_file::contentOf(lines), bytes);
    const settings_file::Restore found = settings_file::restore(bytes);
    QCOMPARE(found.taken, settings_file::kLines);
    QCOMPARE(found.inputs, readBack);
    QVERIFY(found.plain);
}

QTEST_GUILESS_MAIN(StoredInputsTest)
#include "tst_stored_inputs.moc"
