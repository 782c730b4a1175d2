// The numbers behind the entries of the three choice boxes, taken from the
// tables that also give the lists their entries.
#include "window/base.h"

#include "optics/catalogues.h"

#include <cmath>
#include <iterator>

// Before the settings are restored: the format arrays exist, all 0.
void TBase::sizeFormatCatalogue()
{
    IndexAutreFormat = Format->count() - 1;
    const auto size = static_cast<std::size_t>(IndexAutreFormat + 1);
    LargeurCapteur.assign(size, 0.0L);
    HauteurCapteur.assign(size, 0.0L);
    DiagCapteur.assign(size, 0.0L);
}

void TBase::buildCatalogues()
{
    for (std::size_t i = 0; i < std::size(optics::kFormats); ++i) {
        LargeurCapteur[i] = optics::kFormats[i].width;
        HauteurCapteur[i] = optics::kFormats[i].height;
    }
    Index24x36 = optics::kFullFrameIndex;
    // The other format's diagonal starts at 0, like its sides.
    for (std::size_t i = 0; i < DiagCapteur.size(); ++i)
        DiagCapteur[i] = std::sqrt(LargeurCapteur[i] * LargeurCapteur[i] + HauteurCapteur[i] * HauteurCapteur[i]);

    ValeurFocale.clear();
    for (const optics::FocalEntry& focal : optics::kFocals)
        ValeurFocale.push_back(focal.mm);

    ValeurOuverture.clear();
    for (const optics::ApertureEntry& aperture : optics::kApertures)
        ValeurOuverture.push_back(aperture.fNumber);
}
