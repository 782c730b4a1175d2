// The calculator's own icon, for the title bar, the task bar and Alt+Tab.
#pragma once

#include <QIcon>
#include <QString>

// Where the build puts the shipped SVG icon among the program's resources.
inline const QString kWindowIconPath = QStringLiteral(":/profchamp/profchamp.svg");

// The icon, or a null icon when the program was built without the resource or
// the toolkit cannot read SVG: the window then keeps the desktop's default.
QIcon windowIconPicture();
