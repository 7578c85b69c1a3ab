/*
 * Checks the panel's header, its day ribbon and its footer, each built alone at the panel's width
 * of 360. Clicks are counted through callbacks that the tests pass in, and layout is checked by
 * comparing positions with the 20 point margins. The header passes a moment on to its ribbon, so
 * the ribbon's own marker positions, tested separately, show which moment the header chose.
 */
#include "base/day_calendar.h"
#include "core/sky.h"
#include "panel/page_arrow.h"
#include "panel/panel_footer.h"
#include "panel/panel_header.h"
#include "support/artifacts.h"
#include "ui/day_ribbon.h"
#include "ui/plain_button.h"

#include <gtest/gtest.h>

#include <QTest>

#include <numeric>

namespace {

const Date friday = DayCalendar::current().date(2026, 9, 25, 0, 0);

// The callbacks hold references to the caller's counters, so both must outlive any header built
// from these fields.
PanelHeader::Fields fields(int& prevs, int& nexts)
{
    PanelHeader::Fields f;
    f.date = friday;
    f.now = friday + 15 * 3600;
    f.label = QStringLiteral("Today");
    f.marker = true;
    f.pal = Palette::day;
    f.onPrev = [&] { ++prevs; };
    f.onNext = [&] { ++nexts; };
    return f;
}

TEST(PanelHeader, NamesTheDayAndTurnsOnlyWhereItMay)
{
    int prevs = 0;
    int nexts = 0;
    PanelHeader::Fields f = fields(prevs, nexts);
    f.canPrev = false;
    PanelHeader header(f);
    header.resize(360, PanelHeader::standardHeight);
    header.show();
    EXPECT_EQ(header.weekday(), QStringLiteral("Friday"));
    EXPECT_EQ(header.dateLine(), QStringLiteral("September 25"));
    QTest::mouseClick(header.previous(), Qt::LeftButton);
    // A click one point from the corner, well off the arrow in the middle, has to count as well.
    QTest::mouseClick(header.next(), Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(prevs, 0);
    EXPECT_EQ(nexts, 1) << "the whole square takes the click";
    EXPECT_EQ(header.previous()->accessibleName(), QStringLiteral("Previous day"));
    EXPECT_EQ(header.next()->accessibleName(), QStringLiteral("Next day"));
    EXPECT_LE(header.ribbon()->geometry().bottom() + 1, PanelHeader::standardHeight);
    // The width of 360 less a margin of 20 on each side.
    EXPECT_EQ(header.ribbon()->width(), 320);
    keepPicture(header, QStringLiteral("panel"), QStringLiteral("header-today"));
}

TEST(PanelHeader, DrawsAnotherDaysRibbonForThatDayWithoutAMarker)
{
    int prevs = 0;
    int nexts = 0;
    PanelHeader::Fields f = fields(prevs, nexts);
    f.marker = false;
    f.label = QStringLiteral("Tomorrow");
    PanelHeader header(f);
    header.resize(360, PanelHeader::standardHeight);
    header.show();
    // now is 15:00, which would put the marker at 15 / 24 * 320 - 1.5 = 198.5. The value -1.5
    // belongs to midnight, so with the marker off the ribbon got date and not now.
    EXPECT_DOUBLE_EQ(header.ribbon()->markerX(320), -1.5) << "the ribbon is the page's day, from its midnight";
    keepPicture(header, QStringLiteral("panel"), QStringLiteral("header-other-day"));
}

TEST(DayRibbon, SpansTheWidthLessOnePointAndMarksTheMoment)
{
    const DayRibbon midnight(friday, true);
    const DayRibbon noon(friday + 12 * 3600, true);
    EXPECT_DOUBLE_EQ(midnight.markerX(320), -1.5);
    // Noon is half of the day, so half of 320, moved left by the same 1.5 as at midnight.
    EXPECT_DOUBLE_EQ(noon.markerX(320), 160 - 1.5);
    const QList<qreal> widths = noon.bandWidths(320);
    const QList<Sky::Band> bands = Sky::bands(friday);
    ASSERT_EQ(widths.size(), bands.size());
    // Bands are separated by gaps of one point, one fewer than there are bands, and together they
    // fill 319 of the 320.
    EXPECT_NEAR(std::accumulate(widths.begin(), widths.end(), 0.0) + qreal(widths.size() - 1), 319, 1e-9);
    // At a width so small that a band's share is under a point it has no width, its gap stays.
    const QList<qreal> tiny = noon.bandWidths(8);
    // Such a band must come out as exactly 0 and not as a negative width once its gap is taken
    // off.
    EXPECT_TRUE(std::any_of(tiny.begin(), tiny.end(), [](qreal w) { return w == 0; }));
}

TEST(PanelFooter, DropsTheKeyHintBeforeCuttingTheStatus)
{
    int commands = 0;
    int weeks = 0;
    PanelActions actions;
    actions.openCommand = [&] { ++commands; };
    actions.openWeek = [&] { ++weeks; };
    PanelFooter footer(QStringLiteral("Free 2–4 pm"), Palette::day, actions);
    footer.resize(360, PanelFooter::standardHeight);
    footer.show();
    EXPECT_TRUE(footer.showsHint());
    EXPECT_EQ(footer.shownStatus(), QStringLiteral("Free 2–4 pm"));
    keepPicture(footer, QStringLiteral("panel"), QStringLiteral("footer"));
    QTest::mouseClick(footer.newEvent(), Qt::LeftButton);
    QTest::mouseClick(footer.week(), Qt::LeftButton);
    EXPECT_EQ(commands, 1);
    EXPECT_EQ(weeks, 1);
    EXPECT_EQ(footer.week()->geometry().right() + 1, 360 - 20);
    EXPECT_EQ(footer.week()->toolTip(), QStringLiteral("Open the week  Ctrl+Alt+W"));

    // Here even the room gained by dropping the hint is too little, so both steps show at once: no
    // hint, and a status that ends in an ellipsis.
    PanelFooter crowded(QStringLiteral("Free from 2 until 4 in the afternoon, then from 6 until late"), Palette::day,
                        actions);
    crowded.resize(360, PanelFooter::standardHeight);
    crowded.show();
    EXPECT_FALSE(crowded.showsHint());
    EXPECT_TRUE(crowded.shownStatus().endsWith(QChar(0x2026)));
    keepPicture(crowded, QStringLiteral("panel"), QStringLiteral("footer-crowded"));
}

TEST(PanelFooter, ShowsTheTodayButtonInPlaceOfTheStatus)
{
    int todays = 0;
    // The fourth argument, the callback, is what brings up the Today button; the status is passed
    // as well but isn't shown.
    PanelFooter footer(QStringLiteral("Free all day"), Palette::night, PanelActions {}, [&] { ++todays; });
    footer.resize(360, PanelFooter::standardHeight);
    footer.show();
    EXPECT_TRUE(footer.shownStatus().isEmpty());
    ASSERT_NE(footer.today(), nullptr);
    EXPECT_EQ(footer.today()->x(), 20);
    QTest::mouseClick(footer.today(), Qt::LeftButton);
    EXPECT_EQ(todays, 1);
    keepPicture(footer, QStringLiteral("panel"), QStringLiteral("footer-today"));
}

} // namespace
