#include "settings_file/stored_inputs.h"

#include "numbers/numbers.h"

#include <QStringDecoder>

#include <algorithm>
#include <utility>

namespace settings_file {

namespace {

// An index line falls back on an index of its own; a box has a text or nothing.
constexpr bool defaultFits(const Line& line)
{
    if (line.kind == Kind::BoxText)
        return !std::holds_alternative<int>(line.defaultValue);
    // No get_if: GCC's sanitizers make its null check no constant expression.
    if (!std::holds_alternative<int>(line.defaultValue))
        return false;
    const int index = std::get<int>(line.defaultValue);
    return index >= 0 && index < line.limit;
}
static_assert(std::ranges::all_of(kLineTable, defaultFits));

std::optional<int> readIndex(const QString& line)
{
    try {
        return numbers::readInteger(line.toStdString());
    } catch (const numbers::ConversionError&) {
        return std::nullopt;
    }
}

QString indexText(int index)
{
    return QString::fromStdString(numbers::integerText(index));
}

bool isUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    [[maybe_unused]] const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

struct Reading {
    Value value;  // as it is to be applied
    bool asItWas; // the line's own value, not a default or a cut text
};

// Line `line`'s text read by its kind; nothing when the restore stops there.
std::optional<Reading> readLine(int line, const QString& text)
{
    const Line& row = kLineTable[line];
    if (row.kind == Kind::BoxText)
        return Reading{text.left(row.limit), text.size() <= row.limit};
    const std::optional<int> index = readIndex(text);
    if (!index)
        return std::nullopt;
    if (row.kind == Kind::CircleMode) {
        if (*index < -1 || *index >= row.limit)
            return std::nullopt;
        return Reading{*index, true};
    }
    if (*index >= 0 && *index < row.limit)
        return Reading{*index, true};
    return Reading{*defaultOf(line), false};
}

} // namespace

std::optional<Value> defaultOf(int line)
{
    const auto& value = kLineTable[line].defaultValue;
    if (const int* index = std::get_if<int>(&value))
        return *index;
    if (const char* const* text = std::get_if<const char*>(&value))
        return QString::fromUtf8(*text);
    return std::nullopt;
}

Restore restore(const Found& found)
{
    Restore start;
    const QStringList lines = found.state == Found::State::Read ? splitLines(found.bytes) : QStringList();
    bool asItWas = lines.size() == kLines && isUtf8(found.bytes);
    // In file order, up to the first line missing or that stops the restore.
    int applied = 0;
    for (; applied < std::min(kLines, int(lines.size())); ++applied) {
        const std::optional<Reading> reading = readLine(applied, lines[applied]);
        if (!reading)
            break;
        start.values[std::size_t(applied)] = reading->value;
        asItWas &= reading->asItWas;
    }
    if (applied < kLines)
        for (int line = 0; line < kLines; ++line)
            if (std::optional<Value> value = defaultOf(line))
                start.values[std::size_t(line)] = std::move(value);
    start.inFull = asItWas && applied == kLines;
    return start;
}

QStringList linesOf(const Values& values)
{
    QStringList lines;
    for (const Value& value : values) {
        // A pasted line break must not shift the lines of the file.
        const int* index = std::get_if<int>(&value);
        lines << (index ? indexText(*index) : asOneLine(std::get<QString>(value)));
    }
    return lines;
}

} // namespace settings_file
