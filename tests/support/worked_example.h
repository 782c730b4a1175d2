// The worked example: what the ten result boxes show for the default inputs
// (24 x 36, 50 mm, F/5,6, 10 m, circle computed).
#pragma once

#include <QString>
#include <QStringList>

// In the order of TBase::resultBoxes() and of optics::Result.
QStringList workedExampleTexts();

// The text of the result box of that name ("HyperFoc"...); empty for a name
// that is not a result box's.
QString workedExampleText(const QString& box);

// "Box=text" for each box named, as the tables of what a run shows write them.
QStringList workedExampleShown(const QStringList& boxes);
