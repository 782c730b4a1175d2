// The entries of the three choice boxes, each with the number behind it: the
// lists show the labels, the computation takes the numbers. The last format and
// the last focal length are typed in; they have no number of their own.
//
// UserCfg.txt stores the index of the entry chosen in each list: inserting,
// removing or moving an entry points every user's saved choice at another one.
// Entries go on the end, before the typed one, and even that moves the typed
// one's index.
#pragma once

#include <cstddef>
#include <iterator>

namespace optics {

struct FormatEntry {
    const char* label;
    long double width = 0;  // mm
    long double height = 0; // mm
};

struct FocalEntry {
    const char* label;
    long double mm = 0;
};

struct ApertureEntry {
    const char* label;
    long double fNumber; // nominal, not an exact power of the square root of two
};

inline constexpr FormatEntry kFormats[] = {
    {"3,4 x 4,5 mm (1/3,2 \"]", 4.5L, 3.4L},
    {"3,8 x 4,8 mm [1/3 \"]", 4.8L, 3.8L},
    {"4,0x 5,3 mm [1/2,7 \"]", 5.3L, 4.0L},
    {"4,2 x 5,5 mm [1/2,5 \"]", 5.5L, 4.2L},
    {"4,8 x 6,4 mm [1/2 \"]", 6.4L, 4.8L},
    {"5,3 x 7,2 mm [1/1,8 \"]", 7.2L, 5.3L},
    {"6,6 x 8,8 mm [2/3 \"]", 8.8L, 6.6L},
    {"15,1 x 22,7 [APS]", 22.7L, 15.1L},
    {"24 x 36 mm [35 mm]", 36.0L, 24.0L},
    {"4,5 x 6 cm", 60.0L, 45.0L},
    {"6 x 6 cm", 60.0L, 60.0L},
    {"6 x 9 cm", 90.0L, 60.0L},
    {"Autre Format (mm)"},
};

// The reference of the equivalent focal length and of the computed circle.
inline constexpr int kFullFrameIndex = 8;
static_assert(kFormats[kFullFrameIndex].width == 36.0L && kFormats[kFullFrameIndex].height == 24.0L);

inline constexpr FocalEntry kFocals[] = {
    {"3 mm", 3.0L},
    {"5 mm", 5.0L},
    {"7 mm", 7.0L},
    {"10 mm", 10.0L},
    {"12 mm", 12.0L},
    {"15 mm", 15.0L},
    {"18 mm", 18.0L},
    {"20 mm", 20.0L},
    {"24 mm", 24.0L},
    {"28 mm", 28.0L},
    {"35 mm", 35.0L},
    {"50 mm", 50.0L},
    {"70 mm", 70.0L},
    {"85 mm", 85.0L},
    {"100 mm", 100.0L},
    {"135 mm", 135.0L},
    {"150 mm", 150.0L},
    {"180 mm", 180.0L},
    {"210 mm", 210.0L},
    {"300 mm", 300.0L},
    {"400 mm", 400.0L},
    {"Autre focale"},
};

inline constexpr ApertureEntry kApertures[] = {
    {"F/1", 1.0L},
    {"F/1,4", 1.4L},
    {"F/2", 2.0L},
    {"F/2,8", 2.8L},
    {"F/4", 4.0L},
    {"F/5,6", 5.6L},
    {"F/8", 8.0L},
    {"F/11", 11.0L},
    {"F/16", 16.0L},
    {"F/22", 22.0L},
    {"F/32", 32.0L},
};

// The typed entries: the last of their lists.
inline constexpr int kOtherFormatIndex = int(std::size(kFormats)) - 1;
inline constexpr int kOtherFocalIndex = int(std::size(kFocals)) - 1;

} // namespace optics
