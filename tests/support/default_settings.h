// The settings file UserCfg.txt as the program writes it for the default
// inputs, and the inputs of a window as that file holds them.
#pragma once

#include <QByteArray>
#include <QStringList>

class TBase;

// Eleven lines, each ended by CR LF: format 8, focal 11, aperture 5, four
// empty boxes, distance 10, mode 0, an empty box, coefficient 1.5.
inline const QByteArray kDefaultSettingsFile = "8\r\n11\r\n5\r\n\r\n\r\n\r\n\r\n10\r\n0\r\n\r\n1.5\r\n";

// The same eleven lines as inputs() reads them from a window.
inline const QStringList kDefaultInputs{"8", "11", "5", "", "", "", "", "10", "0", "", "1.5"};

// The inputs of a window in the order of the file's lines: the three list
// indexes, four boxes, the distance, the mode, the last two boxes.
QStringList inputs(const TBase& w);
