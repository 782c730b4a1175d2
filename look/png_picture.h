// An icon drawn from PNG files, one per size, read when it is first drawn and
// only those needed at the size drawn.
#pragma once

#include <QIcon>
#include <QString>

#include <vector>

// `pattern` names the files with "%1" standing for the size in pixels;
// `sizes` lists the sizes there are files for, smallest first.
QIcon pngPicture(const QString& pattern, std::vector<int> sizes);
