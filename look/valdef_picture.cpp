#include "look/valdef_picture.h"

#include <QPixmap>

namespace {

// 16 x 16: a V outlined in black, its left arm yellow and its right arm red,
// on a transparent background.
const char* const kValDefXpm[] = {
    "16 16 4 1",
    "  c None",
    ". c #000000",
    "y c #FFFF00",
    "r c #FF0000",
    "                ",
    ".....      .....",
    ".yyy.      .rrr.",
    " .yyy.    .rrr. ",
    " .yyy.    .rrr. ",
    "  .yyy.  .rrr.  ",
    "  .yyy.  .rrr.  ",
    "  .yyy.  .rrr.  ",
    "   .yyy..rrr.   ",
    "   .yyyyrrrr.   ",
    "   .yyyyrrrr.   ",
    "    .yyyrrr.    ",
    "    .yyyrrr.    ",
    "     .yyrr.     ",
    "     ......     ",
    "                ",
};

} // namespace

QIcon valDefPicture()
{
    return QIcon(QPixmap(kValDefXpm));
}
