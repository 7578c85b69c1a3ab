#pragma once

// An sRGB colour with opacity, channels 0…1. The logic layer keeps colours as plain values;
// views turn them into their toolkit's colour type.
struct Rgb {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    // From 0…255 channels.
    static constexpr Rgb bytes(int red, int green, int blue, double alpha = 1)
    {
        return {red / 255.0, green / 255.0, blue / 255.0, alpha};
    }
    [[nodiscard]] constexpr Rgb withAlpha(double opacity) const { return {red, green, blue, opacity}; }
    bool operator==(const Rgb&) const = default;
};
