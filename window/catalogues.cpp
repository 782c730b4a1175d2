// The numbers behind the entries of the three choice boxes. The lengths follow
// the lists' entry counts; the values are the program's constants.
#include "window/base.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Formats 0 to 11, in mm; the last entry, "Autre Format (mm)", is typed in.
constexpr long double kWidths[] = {4.5L, 4.8L, 5.3L, 5.5L, 6.4L, 7.2L, 8.8L, 22.7L, 36.0L, 60.0L, 60.0L, 90.0L};
constexpr long double kHeights[] = {3.4L, 3.8L, 4.0L, 4.2L, 4.8L, 5.3L, 6.6L, 15.1L, 24.0L, 45.0L, 60.0L, 60.0L};

// Focal lengths 0 to 20, in mm; the last entry, "Autre focale", is typed in.
constexpr long double kFocals[] = {3.0L, 5.0L, 7.0L, 10.0L, 12.0L, 15.0L, 18.0L, 20.0L, 24.0L, 28.0L, 35.0L, 50.0L,
    70.0L, 85.0L, 100.0L, 135.0L, 150.0L, 180.0L, 210.0L, 300.0L, 400.0L};

// Nominal f-numbers, not exact powers of the square root of two.
constexpr long double kApertures[] = {1.0L, 1.4L, 2.0L, 2.8L, 4.0L, 5.6L, 8.0L, 11.0L, 16.0L, 22.0L, 32.0L};

} // namespace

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
    for (std::size_t i = 0; i < std::size(kWidths); ++i) {
        LargeurCapteur[i] = kWidths[i];
        HauteurCapteur[i] = kHeights[i];
    }
    Index24x36 = 8;
    // The other format's diagonal starts at 0, like its sides.
    for (std::size_t i = 0; i < DiagCapteur.size(); ++i)
        DiagCapteur[i] = std::sqrt(LargeurCapteur[i] * LargeurCapteur[i] + HauteurCapteur[i] * HauteurCapteur[i]);

    ValeurFocale.assign(static_cast<std::size_t>(Focale->count()), 0.0L);
    std::copy(std::begin(kFocals), std::end(kFocals), ValeurFocale.begin());

    ValeurOuverture.assign(static_cast<std::size_t>(Ouverture->count()), 0.0L);
    std::copy(std::begin(kApertures), std::end(kApertures), ValeurOuverture.begin());
}
