// The settings file UserCfg.txt as the program writes it for the default
// inputs, and the inputs of a window as that file holds them.
#pragma once

#include <QByteArray>
#include <QStringList>

class TBase;

// Eleven lines, each ended by CR LF: format 8, focal 11, aperture 5, four
// empty boxes, distance 10, mode 0, an empty box, coefficient 1.5. Written
// out apart from the program's table, so that it checks the table too.
inline const QByteArray kDefaultSettingsFile = "8\r\n11\r\n5\r\n\r\n\r\n\r\n\r\n10\r\n0\r\n\r\n1.5\r\n";

// The inputs of a window that holds the defaults, its other boxes empty, as
// inputs() reads them: from the program's own table of the lines.
QStringList defaultInputs();
inline const QStringList kDefaultInputs = defaultInputs();

// The inputs of a window in the order of the file's lines: the three list
// indexes, four boxes, the distance, the mode, the last two boxes.
QStringList inputs(const TBase& w);
