#include "ui/window_palette.h"

#include "ui/colors.h"

QPalette windowPalette(const Palette& pal)
{
    const QColor paper = qColor(pal.paper);
    const QColor ink = qColor(pal.ink);
    QPalette colors(ink, paper);
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button, QPalette::AlternateBase})
        colors.setColor(role, paper);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        colors.setColor(role, ink);
    colors.setColor(QPalette::Mid, qColor(pal.hair));
    colors.setColor(QPalette::PlaceholderText, qColor(pal.quiet));
    return colors;
}
