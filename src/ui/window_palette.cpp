#include "ui/window_palette.h"

#include "ui/colors.h"

#include <cmath>

namespace {

constexpr double nightLift = 0.2;

// Fields and buttons by night: the paper lifted a fifth of the way to the ink. The style
// outlines them in a shade darker than the window, which on a dark paper does not show, so
// their own fill must.
QColor nightField(const Palette& pal)
{
    const QColor paper = qColor(pal.paper);
    const QColor ink = qColor(pal.ink);
    const auto lift = [](int from, int to) { return int(std::lround(from + (to - from) * nightLift)); };
    return {lift(paper.red(), ink.red()), lift(paper.green(), ink.green()), lift(paper.blue(), ink.blue())};
}

} // namespace

QPalette windowPalette(const Palette& pal)
{
    const QColor paper = qColor(pal.paper);
    const QColor ink = qColor(pal.ink);
    const QColor field = pal.isNight ? nightField(pal) : paper;
    QPalette colors(ink, paper);
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::AlternateBase})
        colors.setColor(role, paper);
    for (QPalette::ColorRole role : {QPalette::Base, QPalette::Button})
        colors.setColor(role, field);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        colors.setColor(role, ink);
    // A greyed-out item reads as the secondary text does, and without the etch the style draws
    // under it in the light colour: on a dark paper that etch is brighter than the text itself.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        colors.setColor(QPalette::Disabled, role, qColor(pal.quiet));
    colors.setColor(QPalette::Disabled, QPalette::Light, Qt::transparent);
    colors.setColor(QPalette::Mid, qColor(pal.hair));
    colors.setColor(QPalette::PlaceholderText, qColor(pal.quiet));
    return colors;
}
