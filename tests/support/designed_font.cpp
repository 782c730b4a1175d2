/*
 * Both checks return an empty string when the font suits, and otherwise a text saying what was
 * found or is missing.
 */
#include "tests/support/designed_font.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

namespace {

bool hasArialMetrics(const QString& family)
{
    return family == QLatin1String("Arial") || family == QLatin1String("Liberation Sans");
}

} // namespace

QString designedFontMismatch(const QFont& font)
{
    // QFontInfo describes the font actually matched, not the one requested, so a substituted
    // family or size shows here.
    const QFontInfo found(font);
    if (hasArialMetrics(found.family()) && found.pixelSize() == 12)
        return {};
    return QStringLiteral("%1 %2 px").arg(found.family()).arg(found.pixelSize());
}

QString designedFontMissing()
{
    for (const QString& family : QFontDatabase::families())
        if (hasArialMetrics(family))
            return {};
    return QStringLiteral("neither Arial nor Liberation Sans (fonts-liberation2) is installed");
}
