#include "week/popover.h"

#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

// How opaque the popover draws a point of itself.
int alphaAt(QWidget& popover, QPoint at)
{
    return popover.grab().toImage().pixelColor(at).alpha();
}

TEST(Popover, ACardHeldInsideTheScreenStillPointsAtItsCell)
{
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    struct Row {
        const char* name;
        int cellMiddle; // from the screen's top
        int tip;        // where the arrow should point, from the card's top
    };
    const Row rows[] = {
        {"room to centre", 300, 50},
        {"near the bottom", room.height() - 30, 70},
        // As far as the card's rounded corners (radius 12) allow.
        {"at the very bottom", room.height() - 2, 100 - 12 - Popover::arrow},
        {"at the very top", 2, 12 + Popover::arrow},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto* content = new QWidget;
        content->setFixedSize(200, 100);
        QPointer<Popover> popover = new Popover(content, Popover::Edge::trailing, Palette::day);
        popover->showAt(QRect(room.left() + 100, room.top() + row.cellMiddle - 10, 40, 21));
        const int x = Popover::arrow / 2; // halfway along the arrow
        EXPECT_GT(alphaAt(*popover, QPoint(x, row.tip)), 200);
        EXPECT_EQ(alphaAt(*popover, QPoint(x, row.tip + Popover::arrow + 2)), 0);
        popover->close();
    }
}

} // namespace
