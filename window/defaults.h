// The default inputs: what the defaults button restores, and what a list gets
// when the settings file gives it no usable entry.
#pragma once

namespace defaults {

inline constexpr int kFormat = 8;    // "24 x 36 mm [35 mm]"
inline constexpr int kFocale = 11;   // "50 mm"
inline constexpr int kOuverture = 5; // "F/5,6"
inline constexpr int kCalculCoC = 0; // "Calculé"
inline constexpr const char* kDistance = "10";
inline constexpr const char* kCoeffPhS = "1.5";

} // namespace defaults
