/*
 * Converts OKLCH to sRGB by way of OKLab: hue and chroma become a and b, which are mixed with the
 * ink's, turned into linear red, green and blue, and then encoded by transfer().
 */
#include "core/ink.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The OKLab a and b of the ink colour #17152E.
constexpr double inkA = 0.0126;
constexpr double inkB = -0.0466;

double transfer(double linear)
{
    // Colours outside sRGB give channels below 0 or above 1, and these are cut to the nearest end.
    const double x = std::clamp(linear, 0.0, 1.0);
    return x <= 0.0031308 ? 12.92 * x : 1.055 * std::pow(x, 1.0 / 2.4) - 0.055;
}

} // namespace

namespace Ink {

Rgb oklch(double lightness, double chroma, double hue, double mother)
{
    const double radians = hue * std::numbers::pi / 180.0;
    // With `mother` at 0.08, a and b keep 92% of the asked colour and take 8% of the ink's;
    // lightness is not mixed.
    const double a = (1 - mother) * chroma * std::cos(radians) + mother * inkA;
    const double b = (1 - mother) * chroma * std::sin(radians) + mother * inkB;
    const double l = std::pow(lightness + 0.3963377774 * a + 0.2158037573 * b, 3);
    const double m = std::pow(lightness - 0.1055613458 * a - 0.0638541728 * b, 3);
    const double s = std::pow(lightness - 0.0894841775 * a - 1.2914855480 * b, 3);
    return {transfer(4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s),
            transfer(-1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s),
            transfer(-0.0041960863 * l - 0.7034186147 * m + 1.7076147010 * s), 1};
}

} // namespace Ink
