#include "settings_file/stored_inputs.h"

#include "numbers/numbers.h"
#include "settings_file/settings_file.h"

#include <QStringDecoder>

#include <optional>

namespace settings_file {

namespace {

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

} // namespace

Restore restore(const QByteArray& content)
{
    Restore found;
    found.lines = splitLines(content);
    found.plain = found.lines.size() == kLines && isUtf8(content);

    const QStringList& lines = found.lines;
    int& taken = found.taken;
    const auto takeText = [&](QString& text) {
        if (taken >= lines.size())
            return false;
        text = lines[taken++];
        return true;
    };
    const auto takeIndex = [&](int& index) {
        const std::optional<int> read = taken < lines.size() ? readIndex(lines[taken]) : std::nullopt;
        if (!read)
            return false;
        index = *read;
        ++taken;
        return true;
    };
    // In file order, up to the first line missing or unreadable.
    StoredInputs& in = found.inputs;
    static_cast<void>(takeIndex(in.format) && takeIndex(in.focal) && takeIndex(in.aperture)
        && takeText(in.typedFocal) && takeText(in.typedWidth) && takeText(in.typedHeight)
        && takeText(in.imposedCircle) && takeText(in.distance) && takeIndex(in.circleMode)
        && takeText(in.photositeSize) && takeText(in.photositeFactor));
    return found;
}

QStringList linesOf(const StoredInputs& in)
{
    // A pasted line break must not shift the lines of the file.
    return {indexText(in.format), indexText(in.focal), indexText(in.aperture), asOneLine(in.typedFocal),
        asOneLine(in.typedWidth), asOneLine(in.typedHeight), asOneLine(in.imposedCircle), asOneLine(in.distance),
        indexText(in.circleMode), asOneLine(in.photositeSize), asOneLine(in.photositeFactor)};
}

} // namespace settings_file
