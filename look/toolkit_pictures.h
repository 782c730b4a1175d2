// The close and help pictures of the buttons: the toolkit's own built-in
// standard pictures, without a search through the desktop's icon theme.
#pragma once

#include <QIcon>

QIcon closePicture();
QIcon helpPicture();
