#include "shown_texts.h"

#include <QRegularExpression>

#include <cmath>
#include <cstdlib>

namespace {

// Digits, an optional point with digits, an optional exponent; no sign, since
// every result of the calculator is positive.
const QRegularExpression kNumber(QStringLiteral("^([0-9]+)(?:\\.([0-9]*))?(?:E([-+]?[0-9]+))?$"));

QString describeExpected(const ExpectedBox& e)
{
    switch (e.form) {
    case ExpectedBox::Form::Empty:
        return QStringLiteral("nothing");
    case ExpectedBox::Form::Exact:
        return QStringLiteral("\"%1\"").arg(e.text);
    case ExpectedBox::Form::Cut:
        return QStringLiteral("%1 cut to %2 digits, then \"%3\"")
            .arg(double(e.value), 0, 'g', 19)
            .arg(e.digits)
            .arg(e.suffix);
    case ExpectedBox::Form::Fixed:
        return QStringLiteral("%1 with %2 decimals, then \"%3\"")
            .arg(double(e.value), 0, 'g', 19)
            .arg(e.digits)
            .arg(e.suffix);
    }
    return {};
}

// Cut, not rounded: the shown value lies at most one last digit below the
// value. The slack covers the rounding of the general text before the cut, at
// its 15th decimal or 15th significant digit (0.00029999999999999 shows 0.0003).
QString checkCut(const ShownNumber& shown, const ExpectedBox& e)
{
    const long double x = e.value;
    const long double slack = std::max(x * 1e-14L, 1e-15L);
    if (shown.value > x + slack || x >= shown.value + shown.lastDigit + slack)
        return QStringLiteral("not the value cut at its last digit");
    // As many digits as asked, and the whole integer part (which may be one
    // digit longer than the value's own, 999.99... showing 1000); fewer only
    // when the 15-character general text ends there.
    const int wanted = std::max(e.digits, shown.integerDigits);
    const long double generalEnd = x < 1 ? 1e-14L : x * 1e-14L;
    if (shown.significantDigits > wanted)
        return QStringLiteral("more digits than %1").arg(wanted);
    if (shown.significantDigits < wanted && x - shown.value > generalEnd)
        return QStringLiteral("fewer digits than %1").arg(wanted);
    return {};
}

// Rounded at the last decimal; only 17 significant digits are real.
QString checkFixed(const ShownNumber& shown, const ExpectedBox& e)
{
    const long double x = e.value;
    // Plain with exactly that many decimals; from 10^36 on, 17 digits and a
    // four-digit exponent.
    if (shown.exponentForm ? x < 9e35L || shown.decimals != 16 : shown.decimals != e.digits)
        return QStringLiteral("not %1 decimals").arg(e.digits);
    const long double half = std::max(0.5L * std::pow(10.0L, -e.digits), x * 1e-16L);
    if (std::fabs(shown.value - x) > half * (1 + 1e-9L))
        return QStringLiteral("not the value rounded at its last decimal");
    return {};
}

} // namespace

std::optional<ShownNumber> readShown(const QString& text)
{
    const QRegularExpressionMatch match = kNumber.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    ShownNumber shown;
    shown.value = std::strtold(text.toLatin1().constData(), nullptr);
    const QString digits = match.captured(1) + match.captured(2);
    const int exponent = match.hasCaptured(3) ? match.captured(3).toInt() : 0;
    shown.lastDigit = std::pow(10.0L, exponent - int(match.captured(2).size()));
    qsizetype first = 0;
    while (first < digits.size() - 1 && digits[first] == '0')
        ++first;
    shown.significantDigits = int(digits.size() - first);
    shown.integerDigits = match.hasCaptured(3) || shown.value < 1 ? 0 : int(match.captured(1).size());
    shown.decimals = int(match.captured(2).size());
    shown.exponentForm = match.hasCaptured(3);
    return shown;
}

QString checkBox(
    const ExpectedBox& e, const QString& text, const QColor& background, const QColor& normal, const QColor& failure)
{
    const auto wrong = [&](const QString& why) {
        return QStringLiteral("shows \"%1\", expected %2: %3").arg(text, describeExpected(e), why);
    };
    if (text != QLatin1String("Infini") && text != QLatin1String("Infinie")
        && (text.contains(QLatin1String("nan"), Qt::CaseInsensitive)
            || text.contains(QLatin1String("inf"), Qt::CaseInsensitive)))
        return wrong(QStringLiteral("not a number"));
    if (e.form == ExpectedBox::Form::Empty) {
        if (!text.isEmpty())
            return wrong(QStringLiteral("a failed zone shows no result"));
        return background == failure ? QString() : wrong(QStringLiteral("not the failure background"));
    }
    if (background != normal)
        return wrong(QStringLiteral("not the normal background"));
    if (e.form == ExpectedBox::Form::Exact)
        return text == e.text ? QString() : wrong(QStringLiteral("other text"));

    if (!text.endsWith(e.suffix) || (e.suffix.isEmpty() && text.contains(' ')))
        return wrong(QStringLiteral("other unit"));
    const std::optional<ShownNumber> shown = readShown(text.chopped(e.suffix.size()));
    if (!shown)
        return wrong(QStringLiteral("malformed number"));
    const QString why = e.form == ExpectedBox::Form::Cut ? checkCut(*shown, e) : checkFixed(*shown, e);
    return why.isEmpty() ? QString() : wrong(why);
}
