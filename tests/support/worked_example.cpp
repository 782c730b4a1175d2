/*
 * Serves one fixed table of box names and texts, whole, by name or as joined lines.
 */
#include "tests/support/worked_example.h"

#include <array>
#include <utility>

namespace {

// The order of the rows is the order of workedExampleTexts().
constexpr std::array<std::pair<const char*, const char*>, 10> kResults{{
    {"HyperFoc", "14.8 m"},
    {"Gr", "0.00502"},
    {"ChObjH", "7.1 m"},
    {"ChObjV", "4.7 m"},
    {"DistMin", "5.99 m"},
    {"DistMax", "30.1 m"},
    {"Profchamp", "24.186 m"},
    {"CercleConf", "0.0300 mm"},
    {"FocEquival", "50 mm"},
    {"VitesseMin", "1/55 s"},
}};

} // namespace

QStringList workedExampleTexts()
{
    QStringList texts;
    for (const auto& [box, text] : kResults)
        texts << QString::fromLatin1(text);
    return texts;
}

// The name must match in case too: "Gr" gives "0.00502", "gr" an empty text.
QString workedExampleText(const QString& box)
{
    for (const auto& [name, text] : kResults)
        if (box == QLatin1String(name))
            return QString::fromLatin1(text);
    return {};
}

// Keeps the order and duplicates of `boxes`; an unknown name still gets its entry, ending at the
// '='.
QStringList workedExampleShown(const QStringList& boxes)
{
    QStringList shown;
    for (const QString& box : boxes)
        shown << box + '=' + workedExampleText(box);
    return shown;
}
