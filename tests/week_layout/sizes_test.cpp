// Every size the layout derives stays usable at sizes below the window's minimum, where the
// picture and stress modes draw.
#include "week_fixture.h"

using namespace weekfixture;

TEST(WeekLayoutSizes, NothingIsNegativeOnATinyPage)
{
    QList<CalEvent> events;
    for (int i = 0; i < 40; ++i)
        events.append(timed(QStringLiteral("e%1").arg(i), dayOf(i % 7), 8 + (i % 5) * 0.5, 9 + (i % 3)));
    events.append(timed("r-walk", dayOf(6), 7, 8));
    for (const QSizeF size : {QSizeF(10, 10), QSizeF(0, 0), QSizeF(-50, -50)}) {
        WeekLayout::Input in = input(events, dayOf(6) + 12 * 3600, size);
        in.rhythm = routine();
        const WeekLayout layout(in);
        EXPECT_GT(layout.hourHeight, 0);
        EXPECT_GE(layout.bandHeight(), 0);
        for (const auto& column : layout.columns)
            EXPECT_GE(column.w, 0);
        EXPECT_EQ(layout.columns[6].w, 0); // the gone days take the whole width
        for (const auto& item : layout.items) {
            EXPECT_GE(item.w, 0);
            EXPECT_GE(item.h, 0);
            EXPECT_GE(item.x, 0);
        }
        for (const auto& more : layout.mores) {
            EXPECT_GE(more.w, 0);
            EXPECT_GE(more.h, 0);
        }
        for (const auto& ground : layout.grounds) {
            EXPECT_GE(ground.h, 0);
            EXPECT_GE(ground.labelRoom, 0);
        }
        for (const auto& gap : layout.free)
            EXPECT_GT(gap.to, gap.from);
    }
}
