#pragma once

#include "core/rgb.h"

// The fixed colours of Kelvoy's looks, and the conversion that gives each calendar its colour.
namespace Ink {

inline constexpr Rgb ink = Rgb::bytes(23, 21, 46);          // text and marks by day
inline constexpr Rgb quiet = Rgb::bytes(106, 101, 145);     // secondary text by day
inline constexpr Rgb paper = Rgb::bytes(255, 255, 255);     // background by day
inline constexpr Rgb nightPaper = Rgb::bytes(18, 16, 38);   // background by night
inline constexpr Rgb nightInk = Rgb::bytes(242, 240, 255);  // text and marks by night
inline constexpr Rgb nightQuiet = Rgb::bytes(167, 162, 207); // secondary text by night
inline constexpr Rgb warm = Rgb::bytes(138, 58, 18);        // warnings and destructive actions

// OKLCH (lightness 0…1, chroma, hue in degrees) to sRGB, leaning by `mother` toward the ink's
// own hue so every calendar colour belongs to the same family.
Rgb oklch(double lightness, double chroma, double hue, double mother);

} // namespace Ink
