// The picture of the defaults button, which is the program's own.
#pragma once

#include <QIcon>

QIcon valDefPicture();
