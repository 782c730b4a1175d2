/*
 * Builds a QPalette from two tables of role and colour pairs. The first table goes into the
 * active, inactive and disabled groups alike; the second then replaces a few roles in the disabled
 * group alone. A role missing from the second table therefore looks the same in disabled controls
 * as in enabled ones.
 */
#include "look/designed_palette.h"

namespace {

struct RoleColour {
    QPalette::ColorRole role;
    QColor colour;
};

// The classic desktop scheme the window was drawn with.
const QColor kFace{240, 240, 240};
const QColor kWhite{255, 255, 255};
const QColor kBlack{0, 0, 0};
const QColor kGreyText{109, 109, 109};
const QColor kLight{227, 227, 227};
const QColor kShadow{160, 160, 160};
const QColor kDarkShadow{105, 105, 105};
const QColor kSelection{0, 120, 215};
const QColor kHintBackground{255, 255, 225};

const RoleColour kEnabled[] = {
    {QPalette::Window, kFace},
    {QPalette::WindowText, kBlack},
    {QPalette::Base, kWhite},
    {QPalette::AlternateBase, kFace},
    {QPalette::Text, kBlack},
    {QPalette::Button, kFace},
    {QPalette::ButtonText, kBlack},
    {QPalette::BrightText, kWhite},
    {QPalette::Light, kWhite},
    {QPalette::Midlight, kLight},
    {QPalette::Mid, kShadow},
    {QPalette::Dark, kShadow},
    {QPalette::Shadow, kDarkShadow},
    {QPalette::Highlight, kSelection},
    {QPalette::HighlightedText, kWhite},
    {QPalette::Link, kSelection},
    {QPalette::LinkVisited, QColor(128, 0, 128)},
    {QPalette::ToolTipBase, kHintBackground},
    {QPalette::ToolTipText, kBlack},
    {QPalette::PlaceholderText, kGreyText},
};

// Disabled controls: grey texts; a disabled input box takes the face colour.
const RoleColour kDisabled[] = {
    {QPalette::WindowText, kGreyText},
    {QPalette::Text, kGreyText},
    {QPalette::ButtonText, kGreyText},
    {QPalette::Base, kFace},
    {QPalette::Highlight, kShadow},
};

} // namespace

QPalette designedPalette()
{
    QPalette palette;
    // Inactive gets the same colours as Active, so a selection stays blue when its window loses
    // the focus.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (const RoleColour& entry : kEnabled)
            palette.setColor(group, entry.role, entry.colour);
    // Must follow the loop above, which has just put black Text and white Base in the disabled
    // group; run first, these entries would be overwritten.
    for (const RoleColour& entry : kDisabled)
        palette.setColor(QPalette::Disabled, entry.role, entry.colour);
    return palette;
}
