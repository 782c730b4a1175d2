// The calculator's own icon, for the title bar, the task bar and Alt+Tab.
#pragma once

#include <QIcon>
#include <QString>

#include <vector>

// Where the build puts the shipped icon among the program's resources: the
// SVG drawn at the sizes desktops use, "%1" standing for the size, each as
// its bare pixels (SIZE x SIZE premultiplied ARGB words, little-endian).
inline const QString kWindowIconFiles = QStringLiteral(":/profchamp/profchamp-%1.argb");
inline const std::vector<int> kWindowIconSizes{16, 24, 32, 48, 64};

// The icon, or a null icon when the program was built without the resource:
// the window then keeps the desktop's default.
QIcon windowIconPicture();
