// The settings file's eleven lines, declared once in file order: what each
// holds, its default and its limit. Reading, restoring, writing and the
// defaults all follow from the table. Free of widgets: the window maps each
// line to its control.
#pragma once

#include "optics/catalogues.h"
#include "settings_file/settings_file.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstddef>
#include <iterator>
#include <optional>
#include <string_view>
#include <variant>

namespace settings_file {

// What a line holds, and so how it is read, judged and written.
enum class Kind {
    // The index of a list's chosen entry. An index outside the list's `limit`
    // entries, -1 included, would leave it on an entry nobody chose, or on
    // none: the list gets its default entry instead.
    ListEntry,
    // The circle of confusion's mode, -1 for none. An index outside -1 to
    // limit - 1 has nothing to fall back on: the restore stops there.
    CircleMode,
    // A box's text as it is, numbers or not. A text longer than the box's
    // `limit` comes back cut.
    BoxText,
};

struct Line {
    const char* name;
    Kind kind;
    // An index for a list or the mode, a text for a box; none for the boxes
    // the defaults leave as they are.
    std::variant<std::monostate, int, const char*> defaultValue;
    int limit;
};

// The index of the entry labelled `label`; not a constant expression when
// there is none, so a renamed entry stops the build.
template <typename Entry, std::size_t N> consteval int entryIndex(const Entry (&entries)[N], std::string_view label)
{
    for (std::size_t i = 0; i < N; ++i)
        if (label == entries[i].label)
            return int(i);
    throw "no such entry";
}

inline constexpr int kFocal50mmIndex = entryIndex(optics::kFocals, "50 mm");
inline constexpr int kApertureF5_6Index = entryIndex(optics::kApertures, "F/5,6");
// Computed from the format, imposed, from the photosite.
inline constexpr int kCircleModes = 3;
inline constexpr int kComputedCircle = 0;
// The boxes' length limit: the toolkit's own default, which every file
// written so far fits.
inline constexpr int kBoxLength = 32767;

inline constexpr Line kLineTable[] = {
    {"format", Kind::ListEntry, optics::kFullFrameIndex, int(std::size(optics::kFormats))},
    {"focal", Kind::ListEntry, kFocal50mmIndex, int(std::size(optics::kFocals))},
    {"aperture", Kind::ListEntry, kApertureF5_6Index, int(std::size(optics::kApertures))},
    {"typed focal", Kind::BoxText, {}, kBoxLength},
    {"typed width", Kind::BoxText, {}, kBoxLength},
    {"typed height", Kind::BoxText, {}, kBoxLength},
    {"imposed circle", Kind::BoxText, {}, kBoxLength},
    {"distance", Kind::BoxText, "10", kBoxLength},
    {"circle mode", Kind::CircleMode, kComputedCircle, kCircleModes},
    {"photosite size", Kind::BoxText, {}, kBoxLength},
    {"photosite factor", Kind::BoxText, "1.5", kBoxLength},
};

inline constexpr int kLines = int(std::size(kLineTable));

// A line's value: an index for the lists and the mode, a text for a box.
using Value = std::variant<int, QString>;
// One value per line, in file order.
using Values = std::array<Value, kLines>;

// The value the defaults give line `line` (0-based), if they give it one.
std::optional<Value> defaultOf(int line);

// What the window starts from.
struct Restore {
    // Each line's value, in file order, as its control takes it; nothing
    // where the control keeps the value it was built with (a box the
    // defaults leave, when the file stopped before its line).
    std::array<std::optional<Value>, kLines> values{};
    // Every line applies as it was, and nothing else is in the file: exactly
    // kLines lines of UTF-8. The file is then the program's own.
    bool inFull = false;
};

// The starting values from what was read at start: the file's lines in file
// order, up to the first that stops the restore (missing, its index
// unreadable, or a mode out of range); unless every line applied, the
// defaults over them, so that the boxes the defaults leave keep what the
// lines before the stop gave. No file read: the defaults alone.
Restore restore(const Found& found);

// The lines that a save writes: indexes as integer texts, texts as they are,
// except that a line break in them becomes a blank.
QStringList linesOf(const Values& values);

} // namespace settings_file
