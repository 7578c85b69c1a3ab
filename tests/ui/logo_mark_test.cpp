/*
 * Checks the logo mark by painting it into an image and reading pixels back: one stripe per phase
 * of the day, with those before the given stripe faded.
 */
#include "ui/logo_mark.h"

#include "core/sky.h"
#include "ui/colors.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace {

// Paints the mark over 80 × 20 pixels: one 10-pixel stripe per phase.
QImage mark(int stripe)
{
    QImage image(80, 20, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    LogoMark::paint(painter, QRectF(0, 0, 80, 20), stripe);
    return image;
}

TEST(LogoMark, FadesThePhasesAlreadyPassed)
{
    const QList<Sky::Phase>& phases = Sky::dayPhases();
    ASSERT_EQ(phases.size(), 8);
    const QImage fresh = mark(0);
    const QImage afternoon = mark(5);
    for (int i = 0; i < 8; ++i) {
        // Samples the middle of each stripe, away from its edges: stripe 3 is read at x = 35.
        const QColor full = fresh.pixelColor(i * 10 + 5, 10);
        EXPECT_EQ(full.rgb(), qColor(phases[i]).rgb()) << i;
        EXPECT_EQ(full.alpha(), 255);
        EXPECT_NEAR(afternoon.pixelColor(i * 10 + 5, 10).alpha(), i < 5 ? 82 : 255, 1) << i;
    }
    // The rounded corners stay clear.
    EXPECT_EQ(fresh.pixelColor(0, 0).alpha(), 0);
    // Without a phase the mark is the fresh one, with nothing faded.
    EXPECT_EQ(LogoMark::stripe(std::nullopt), 0);
}

} // namespace
