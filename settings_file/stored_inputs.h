// What the settings file's eleven lines mean: the inputs they hold, what a
// restore takes from them and the lines that a save writes. Free of widgets:
// the window judges the indexes against its lists and applies the inputs.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace settings_file {

inline constexpr int kLines = 11;

// The stored inputs, in the order of the file's lines. Indexes are 0-based,
// -1 for no selection; texts are as the boxes hold them.
struct StoredInputs {
    int format = -1;
    int focal = -1;
    int aperture = -1;
    QString typedFocal;
    QString typedWidth;
    QString typedHeight;
    QString imposedCircle;
    QString distance;
    int circleMode = -1;
    QString photositeSize;
    QString photositeFactor;

    bool operator==(const StoredInputs&) const = default;
};

// What a restore takes from a file's content.
struct Restore {
    // The content's lines (splitLines).
    QStringList lines;
    // Lines 1 to `taken` are read into `inputs`, in file order; the others
    // keep StoredInputs{}'s values. The restore stops at line taken + 1 when
    // taken < kLines: that line is missing or its index cannot be read.
    // Indexes are handed on as read, out of range or not.
    StoredInputs inputs;
    int taken = 0;
    // Exactly kLines lines of UTF-8: nothing of the file is lost in restoring.
    bool plain = false;
};

Restore restore(const QByteArray& content);

// The eleven lines that a save writes: indexes as integer texts, texts as
// they are, except that a line break in them becomes a blank.
QStringList linesOf(const StoredInputs& inputs);

} // namespace settings_file
