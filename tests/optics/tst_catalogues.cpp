// The tables behind the three lists, entry by entry: the text each list shows
// and the numbers behind it, exactly, in extended precision, the entries that
// the computation singles out by their index, and the same numbers in the
// catalogues the calculator builds from them. UserCfg.txt stores these
// indexes, so no entry may move.
#include "optics/calculator.h"
#include "optics/catalogues.h"

#include <QTest>

#include <cmath>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <vector>

namespace {

enum class Role {
    Plain,
    FullFrame, // the reference of the equivalent focal length and the computed circle
    Typed,     // typed in, the last of its list
    Last,
};

struct Entry {
    QString label;
    std::vector<long double> numbers;
    int count = 0; // of its list
    int typedIndex = -1;
    std::vector<long double> built; // the calculator's numbers at that index
    int builtCount = 0;             // of the calculator's catalogue
};

const optics::Calculator kBuilt;
const optics::Catalogues& kCatalogues = kBuilt.catalogues;

template <typename Table> int countOf(const Table& table)
{
    return int(std::size(table));
}

// The entry of that list at that index, if it has one.
std::optional<Entry> entryOf(const QString& list, int index)
{
    if (list == QLatin1String("format") && index < countOf(optics::kFormats)) {
        const optics::FormatEntry& format = optics::kFormats[index];
        return Entry{QString::fromUtf8(format.label), {format.width, format.height}, countOf(optics::kFormats),
            optics::kOtherFormatIndex, {kCatalogues.widths.at(index), kCatalogues.heights.at(index)},
            int(kCatalogues.widths.size())};
    }
    if (list == QLatin1String("focal") && index < countOf(optics::kFocals)) {
        const optics::FocalEntry& focal = optics::kFocals[index];
        return Entry{QString::fromUtf8(focal.label), {focal.mm}, countOf(optics::kFocals), optics::kOtherFocalIndex,
            {kCatalogues.focals.at(index)}, int(kCatalogues.focals.size())};
    }
    if (list == QLatin1String("aperture") && index < countOf(optics::kApertures)) {
        const optics::ApertureEntry& aperture = optics::kApertures[index];
        return Entry{QString::fromUtf8(aperture.label), {aperture.fNumber}, countOf(optics::kApertures), -1,
            {kCatalogues.apertures.at(index)}, int(kCatalogues.apertures.size())};
    }
    return std::nullopt;
}

} // namespace

Q_DECLARE_METATYPE(Role)

class CataloguesTest : public QObject {
    Q_OBJECT

private slots:
    void entry_data();
    void entry();
    void calculatorIndexesAndDiagonals();
};

void CataloguesTest::entry_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QStringList>("numbers"); // as decimal texts: width and height, the focal length, the f-number
    QTest::addColumn<Role>("role");
    const auto row = [](const char* list, int index, const char* label, const QStringList& numbers,
                         Role role = Role::Plain) {
        QTest::addRow("%s %d", list, index)
            << QString::fromLatin1(list) << index << QString::fromUtf8(label) << numbers << role;
    };

    row("format", 0, "3,4 x 4,5 mm (1/3,2 \"]", {"4.5", "3.4"});
    row("format", 1, "3,8 x 4,8 mm [1/3 \"]", {"4.8", "3.8"});
    row("format", 2, "4,0x 5,3 mm [1/2,7 \"]", {"5.3", "4.0"});
    row("format", 3, "4,2 x 5,5 mm [1/2,5 \"]", {"5.5", "4.2"});
    row("format", 4, "4,8 x 6,4 mm [1/2 \"]", {"6.4", "4.8"});
    row("format", 5, "5,3 x 7,2 mm [1/1,8 \"]", {"7.2", "5.3"});
    row("format", 6, "6,6 x 8,8 mm [2/3 \"]", {"8.8", "6.6"});
    row("format", 7, "15,1 x 22,7 [APS]", {"22.7", "15.1"});
    row("format", 8, "24 x 36 mm [35 mm]", {"36", "24"}, Role::FullFrame);
    row("format", 9, "4,5 x 6 cm", {"60", "45"});
    row("format", 10, "6 x 6 cm", {"60", "60"});
    row("format", 11, "6 x 9 cm", {"90", "60"});
    row("format", 12, "Autre Format (mm)", {"0", "0"}, Role::Typed);

    const int focals[] = {3, 5, 7, 10, 12, 15, 18, 20, 24, 28, 35, 50, 70, 85, 100, 135, 150, 180, 210, 300, 400};
    for (int i = 0; i < int(std::size(focals)); ++i) {
        const QString mm = QString::number(focals[i]);
        row("focal", i, qPrintable(mm + " mm"), {mm});
    }
    row("focal", 21, "Autre focale", {"0"}, Role::Typed);

    const char* const apertures[] = {"1", "1,4", "2", "2,8", "4", "5,6", "8", "11", "16", "22", "32"};
    for (int i = 0; i < int(std::size(apertures)); ++i) {
        const QString fNumber = QString::fromLatin1(apertures[i]);
        row("aperture", i, qPrintable("F/" + fNumber), {QString(fNumber).replace(',', '.')},
            i == int(std::size(apertures)) - 1 ? Role::Last : Role::Plain);
    }
}

void CataloguesTest::entry()
{
    QFETCH(QString, list);
    QFETCH(int, index);
    QFETCH(QString, label);
    QFETCH(QStringList, numbers);
    QFETCH(Role, role);

    const std::optional<Entry> entry = entryOf(list, index);
    QVERIFY2(entry, "no such entry");
    QCOMPARE(entry->label, label);
    QCOMPARE(int(entry->numbers.size()), int(numbers.size()));
    // The nominal decimal numbers, to the last bit of extended precision, in
    // the table and in the calculator's catalogue.
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        const long double number = std::strtold(qPrintable(numbers[i]), nullptr);
        QVERIFY2(entry->numbers[std::size_t(i)] == number, qPrintable(numbers[i]));
        QVERIFY2(entry->built[std::size_t(i)] == number, qPrintable(numbers[i]));
    }
    QCOMPARE(entry->builtCount, entry->count);

    switch (role) {
    case Role::Plain:
        break;
    case Role::FullFrame:
        QCOMPARE(index, optics::kFullFrameIndex);
        break;
    case Role::Typed:
        QCOMPARE(index, entry->typedIndex);
        QCOMPARE(index, entry->count - 1);
        break;
    case Role::Last:
        QCOMPARE(index, entry->count - 1);
        break;
    }
}

void CataloguesTest::calculatorIndexesAndDiagonals()
{
    QCOMPARE(kCatalogues.otherFormatIndex, optics::kOtherFormatIndex);
    QCOMPARE(kCatalogues.fullFrameIndex, optics::kFullFrameIndex);
    QCOMPARE(kCatalogues.otherFocalIndex, optics::kOtherFocalIndex);
    QCOMPARE(kCatalogues.diagonals.size(), kCatalogues.widths.size());
    for (std::size_t i = 0; i < kCatalogues.diagonals.size(); ++i) {
        const long double width = kCatalogues.widths[i];
        const long double height = kCatalogues.heights[i];
        QVERIFY(kCatalogues.diagonals[i] == std::sqrt(width * width + height * height));
    }
    // The typed format has no diagonal until it is typed.
    QVERIFY(kCatalogues.diagonals[optics::kOtherFormatIndex] == 0.0L);
    // Diagonals that extended precision gets exactly.
    QVERIFY(kCatalogues.diagonals[optics::kFullFrameIndex] == std::sqrt(1872.0L));
    QVERIFY(kCatalogues.diagonals[4] == 8.0L);
    QVERIFY(kCatalogues.diagonals[6] == 11.0L);
}

QTEST_APPLESS_MAIN(CataloguesTest)
#include "tst_catalogues.moc"
