// Two settings files of the window's eleven-line shape, different in every
// line and long enough that writing one takes a while: a cut one is never
// equal to either.
#pragma once

#include <QString>
#include <QStringList>

namespace faults {

// The edit boxes take up to 32767 characters; these lines stay well below.
inline QStringList settingsLines(bool second)
{
    const int length = second ? 20000 : 18000;
    const auto text = [length](const char* start, QChar fill) {
        QString line = QString::fromUtf8(start);
        return line + QString(length - line.size(), fill);
    };
    if (!second)
        return {"8", "11", "5", text("42.5 µ", 'a'), text("36", 'b'), text("24", 'c'), text("0.03", 'd'),
            text("10", 'e'), "0", text("0.0043", 'f'), text("1.5", 'g')};
    return {"12", "21", "3", text("85 µ", 'h'), text("6.6", 'i'), text("8.8", 'j'), text("0.02", 'k'), text("2.5", 'l'),
        "2", text("0.006", 'm'), text("2", 'n')};
}

} // namespace faults
