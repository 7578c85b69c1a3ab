#include "support/artifacts.h"
#include "support/contrast.h"
#include "ui/window_palette.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QMenu>

namespace {

// How far the farthest pixel of `area` stands from the paper it lies on.
double strongest(const QImage& image, const QRect& area, const QColor& paper)
{
    double most = 1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            most = std::max(most, contrast(image.pixelColor(x, y), paper));
    }
    return most;
}

// A greyed-out menu item reads dimmer than the others in either look: the style draws it in the
// disabled text colour, etched with the light colour, and neither may stand out from the paper.
TEST(WindowPalette, AGreyedOutMenuItemReadsDimmerThanTheOthers)
{
    for (const Palette& pal : { Palette::day, Palette::night }) {
        SCOPED_TRACE(pal.isNight ? "night" : "day");
        QMenu menu;
        menu.setPalette(windowPalette(pal));
        QAction* on = menu.addAction(QStringLiteral("Copy the week"));
        QAction* off = menu.addAction(QStringLiteral("Paste the week"));
        off->setEnabled(false);
        menu.adjustSize();
        const QImage image = menu.grab().toImage();
        const QRect onRow = menu.actionGeometry(on);
        const QRect offRow = menu.actionGeometry(off);
        const QColor paper = image.pixelColor(onRow.right() - 2, onRow.center().y());
        const double enabled = strongest(image, onRow, paper);
        const double disabled = strongest(image, offRow, paper);
        EXPECT_GE(enabled, 4.5) << "the enabled item reads";
        EXPECT_LT(disabled, enabled * 0.8) << "no pixel of the greyed item stands out as far as the enabled text";
        EXPECT_GT(disabled, 1.5) << "the greyed item still shows";
        keepPicture(menu, QStringLiteral("ui"), pal.isNight ? QStringLiteral("menu-night") : QStringLiteral("menu-day"));
    }
}

} // namespace
