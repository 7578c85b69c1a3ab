#include "week_fixture.h"

#include "support/artifacts.h"
#include "ui/capture.h"
#include "week/week_grid.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QScrollArea>

using namespace WeekFixture;

namespace {

TEST(WeekPage, PicturesByDayAndByNight)
{
    struct Row {
        const char* name;
        Date now;
    };
    for (const Row& row : { Row { "week-day", at(11, 10, 7) }, Row { "week-night", at(11, 22, 40) } }) {
        SCOPED_TRACE(row.name);
        WeekPage::Inputs in = inputs(row.now);
        in.scrollable = false;
        WeekPage page(in, {});
        page.resize(1240, 760);
        const QImage picture = Capture::image(page);
        EXPECT_FALSE(Capture::uniform(picture));
        EXPECT_TRUE(keepPicture(page, QStringLiteral("week"), QString::fromLatin1(row.name)));
    }
}

} // namespace
