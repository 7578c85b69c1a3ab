/*
 * Checks the data handed to the widgets, then the board that draws them in rows of three tiles.
 * The snapshot is examined item by item, while the board is measured in points and sampled in
 * pixels at twice the scale. Heights are computed from the caption font, because its metrics may
 * differ between machines.
 */
#include "devmodes/pictures/sample_calendar.h"
#include "devmodes/pictures/widget_sheet.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(WidgetSheet, TheSampleSnapshotHoldsFridayThenSaturday)
{
    const WidgetSnapshot snap = Snapshots::widgetSnap();
    EXPECT_EQ(snap.written, Snapshots::at(0, 8, 0));
    ASSERT_EQ(snap.items.size(), 9);
    EXPECT_EQ(snap.items.at(7).id, QStringLiteral("w14"));
    EXPECT_EQ(snap.items.at(8).id, QStringLiteral("w15"));
    EXPECT_FALSE(snap.allDay.has_value());
    EXPECT_FALSE(snap.latitude.has_value());
    for (const WidgetSnapshot::Item& item : snap.items) {
        SCOPED_TRACE(item.id.toStdString());
        EXPECT_FALSE(item.head || item.usual || item.ground);
    }
    // Returns a copy, or a default item when the id is unknown, so a missing event fails the
    // checks on its values instead of crashing.
    const auto item = [&snap](const char* id) {
        for (const WidgetSnapshot::Item& each : snap.items) {
            if (each.id == QLatin1String(id))
                return each;
        }
        return WidgetSnapshot::Item{};
    };
    EXPECT_EQ(item("jummah").leaveBy, Snapshots::at(0, 12, 52));
    EXPECT_EQ(item("jummah").place, QStringLiteral("Islamic Center, 2nd St"));
    EXPECT_EQ(item("jummah").shape, 2);
    EXPECT_EQ(item("omar").shape, 1);
    EXPECT_EQ(item("standup").shape, 0);
    EXPECT_EQ(item("standup").service, QStringLiteral("Google Meet"));
    EXPECT_TRUE(item("standup").isCall);
    // Of the standup's five people, the user is not counted.
    EXPECT_EQ(item("standup").others, 4);
    EXPECT_FALSE(item("dinner").leaveBy.has_value());
}

TEST(WidgetSheet, SixRowsOfThreeTiles)
{
    const Picture sheet = Snapshots::widgetSheet();
    const qreal caption = std::ceil(TextStyle::serif(17).height());
    EXPECT_EQ(sheet.size.width(), 30 + 170 + 22 + 364 + 22 + 364 + 30);
    // Margins of 30 at top and bottom make 60, and five gaps of 26 separate the six rows. Each row
    // is its caption, 10 points of space and 382 for the tiles.
    EXPECT_EQ(sheet.size.height(), 60 + 5 * 26 + 6 * (caption + 10 + 382));
    const QImage picture = sheet.render();
    EXPECT_EQ(picture.width(), 2004);
    // The board's ground in its corner, a white small tile in the first (morning) row and a
    // night tile in the fourth (21:40).
    EXPECT_EQ(picture.pixelColor(4, 4).rgb(), QColor::fromRgbF(0.93f, 0.88f, 0.84f).rgb());
    // Goes down past the margin, the caption and its space, then 100 points into the tile. Across,
    // 32 is just 2 points inside the tile's left edge, clear of its contents.
    const int firstTile = int(2 * (30 + caption + 10 + 100));
    EXPECT_EQ(picture.pixelColor(2 * 32, firstTile), QColor(Qt::white));
    // Skips three whole rows with their gaps before measuring into the fourth in the same way.
    const int fourthTile = int(2 * (30 + 3 * (caption + 10 + 382 + 26) + caption + 10 + 100));
    EXPECT_EQ(picture.pixelColor(2 * 32, fourthTile), QColor(18, 16, 38));
}

TEST(WidgetSheet, ABoardRowPerEntry)
{
    const Picture one = Snapshots::widgetBoard({{QStringLiteral("Now"), std::nullopt, Snapshots::at(0, 10, 0)}});
    const Picture two = Snapshots::widgetBoard({{QStringLiteral("Now"), std::nullopt, Snapshots::at(0, 10, 0)},
                                                {QStringLiteral("Later"), Snapshots::widgetSnap(), Snapshots::at(0, 11, 0)}});
    EXPECT_EQ(one.size.width(), 1002);
    // With R as a row's height, one entry takes 60 + R and two take 60 + 2R + 26, so the
    // difference is R + 26. This also shows that a row without a snapshot is as tall as one with
    // it.
    EXPECT_EQ(two.size.height() - one.size.height(), one.size.height() - 60 + 26);
}

} // namespace
