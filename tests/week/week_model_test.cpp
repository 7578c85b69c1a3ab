/*
 * Checks how the week model turns pages, zooms, changes mode and rolls over at midnight, by a
 * clock the tests move. The model asks its host for a page through `goTo` or `reset`; the host
 * here notes the index and lands at once, so the new state can be read right after a call. Zoom is
 * kept in settings of the fixture's own, while the first day of the week is set in the shared
 * ones.
 */
#include "base/day_calendar.h"
#include "base/defaults.h"
#include "week/week_model.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

const char* const weekStarts[] = {"sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "system"};

// A model over settings of its own at a clock the test sets, whose host lands at once on
// every page it is sent to, as the page host does once a turn is done.
class WeekModelTest : public testing::Test {
protected:
    QTemporaryDir dir;
    Defaults defaults {dir.filePath("defaults.json")};
    DayCalendar calendar = DayCalendar::current();
    Date clock = calendar.date(2026, 3, 11, 10, 15); // a Wednesday
    std::unique_ptr<WeekModel> model;
    QList<int> turns;
    QList<int> resets;

    // The shared settings outlive the test, so a week start left in them would carry over into the
    // next.
    void TearDown() override { Defaults::standard().remove("weekStart"); }

    WeekModel& make()
    {
        // The clock is read through the fixture at each call, so a test can set `clock` afterwards
        // and the model sees it. Another make() destroys the model before it, and references to
        // that one go stale.
        model = std::make_unique<WeekModel>(defaults, [this] { return clock; });
        model->goTo = [this](int i) {
            turns << i;
            model->land(i);
        };
        model->reset = [this](int i) {
            resets << i;
            model->land(i);
        };
        return *model;
    }

    [[nodiscard]] Date day(int month, int d) const { return calendar.date(2026, month, d); }
};

TEST_F(WeekModelTest, OpensOnTodayInWeekModeAtTheStoredZoomClamped)
{
    // Zoom runs from -3 to 6: a stored 9 opens as 6 and -5 as -3.
    for (const auto& [stored, zoom] : {std::pair(9, 6), std::pair(-5, -3), std::pair(2, 2)}) {
        defaults.setValue("weekZoom", stored);
        WeekModel& m = make();
        EXPECT_EQ(m.zoom(), zoom) << stored;
        EXPECT_EQ(m.start(), day(3, 11));
        EXPECT_EQ(m.base(), day(3, 11));
        EXPECT_EQ(m.index(), 0);
        EXPECT_EQ(m.mode(), WeekMode::week);
    }
}

TEST_F(WeekModelTest, NextAndLastWeekLandOnWeeksFirstDaysForEveryWeekStartAndStartDay)
{
    for (const char* setting : weekStarts) {
        Defaults::standard().setValue("weekStart", QString::fromLatin1(setting));
        for (int offset = 0; offset < 7; ++offset) {
            SCOPED_TRACE(std::string(setting) + " +" + std::to_string(offset));
            // From Monday the 9th to Sunday the 15th. With weeks starting on Monday and today
            // Wednesday the 11th, forward lands on the 16th, 5 days on; back then lands on the
            // 9th, the week's first day, not on the 11th where the page opened.
            clock = calendar.date(2026, 3, 9 + offset, 12);
            WeekModel& m = make();
            const Date first = m.start();
            m.forward();
            const int ahead = WeekModel::days(first, m.start());
            EXPECT_TRUE(ahead >= 1 && ahead <= 7) << ahead;
            EXPECT_EQ(WeekModel::weekStart(m.start()), m.start());
            m.back();
            EXPECT_EQ(m.start(), WeekModel::weekStart(first));
            const Date there = m.start();
            m.back();
            EXPECT_EQ(WeekModel::days(there, m.start()), -7);
            EXPECT_EQ(m.start(), m.start(m.index()));
        }
    }
}

TEST_F(WeekModelTest, ZoomStepsAreClampedStoredAndClearTheHeldHours)
{
    defaults.setValue("weekZoom", 6);
    WeekModel& m = make();
    m.zoomBy(1);
    EXPECT_EQ(m.zoom(), 6);
    m.zoomBy(-1);
    EXPECT_EQ(m.zoom(), 5);
    EXPECT_EQ(defaults.integer("weekZoom"), 5);
    // A step of 0 is the way back to zoom 0, not a step that does nothing.
    m.zoomBy(0);
    EXPECT_EQ(m.zoom(), 0);
    for (int i = 0; i < 5; ++i)
        m.zoomBy(-1);
    EXPECT_EQ(m.zoom(), -3);

    // The slide has to hold its hours before slid() runs, which takes them over as the model's
    // held state.
    m.daySlide().heldHours = WeekLayout::Hours {7, 20};
    m.slid(1);
    ASSERT_TRUE(m.held());
    m.zoomBy(1);
    EXPECT_FALSE(m.held());
}

TEST_F(WeekModelTest, ModesStartAtTheCurrentMonthOrYearAndTheSameModeDoesNothing)
{
    WeekModel& m = make();
    m.setMode(WeekMode::week);
    EXPECT_TRUE(resets.isEmpty());
    m.forward();
    m.setMode(WeekMode::month);
    EXPECT_EQ(resets, QList<int>({0}));
    EXPECT_EQ(m.index(), 0);
    EXPECT_EQ(m.month(m.index()), day(3, 1));
    m.forward();
    EXPECT_EQ(m.month(m.index()), day(4, 1));
    m.goToday();
    EXPECT_EQ(m.index(), 0);
    m.back();
    EXPECT_EQ(m.month(m.index()), day(2, 1));
    m.setMode(WeekMode::week);
    // Today's page again, not the week that forward() had reached before the modes changed.
    EXPECT_EQ(m.start(), day(3, 11));
}

TEST_F(WeekModelTest, NothingPagesWhileADaySlideIsUnderWay)
{
    WeekModel& m = make();
    m.daySlide().follow(-100);
    // Makes sure the slide has begun; otherwise the calls below would page as usual.
    ASSERT_GT(m.daySlide().reach(), 0);
    m.forward();
    m.back();
    m.goToday();
    m.open(day(5, 1));
    m.setMode(WeekMode::year);
    EXPECT_TRUE(turns.isEmpty());
    EXPECT_TRUE(resets.isEmpty());
    EXPECT_EQ(m.mode(), WeekMode::week);
}

TEST_F(WeekModelTest, ACommittedSlideDriftsThePageAndTodayComesBackToIt)
{
    WeekModel& m = make();
    m.daySlide().heldHours = WeekLayout::Hours {8, 19};
    m.daySlide().heldFold = true;
    m.slid(2);
    EXPECT_EQ(m.drift(), 2);
    EXPECT_EQ(m.index(), 0);
    EXPECT_EQ(m.start(), day(3, 13));
    EXPECT_EQ(m.held(), WeekModel::Held({WeekLayout::Hours {8, 19}, true}));
    m.goToday();
    // Page 0 now starts on the 13th, so today's page lies at -2, the drift taken back.
    EXPECT_EQ(turns, QList<int>({-2}));
    EXPECT_EQ(m.start(), day(3, 11));
    EXPECT_FALSE(m.held()) << "a landing lets the hours go";
}

TEST_F(WeekModelTest, OpeningADayRebasesOnTheWeekThatShowsIt)
{
    Defaults::standard().setValue("weekStart", QStringLiteral("monday"));
    WeekModel& m = make();
    m.slid(3);
    m.open(day(3, 20)); // a Friday of a later week
    EXPECT_EQ(m.drift(), 0);
    EXPECT_EQ(m.start(), day(3, 16));
    m.open(day(3, 12)); // later in today's week: today's page
    EXPECT_EQ(m.start(), day(3, 11));
    m.open(day(3, 9)); // earlier in today's week: the week's first day
    EXPECT_EQ(m.start(), day(3, 9));
}

TEST_F(WeekModelTest, TodaysPageRollsOnAtMidnightAndNoOtherPageDoes)
{
    WeekModel& m = make();
    clock = calendar.date(2026, 3, 12, 0, 0, 30);
    m.rollIfNeeded();
    EXPECT_EQ(m.start(), day(3, 12));
    EXPECT_EQ(m.drift(), 1);
    m.rollIfNeeded();
    EXPECT_EQ(m.start(), day(3, 12)) << "once only";

    m.forward();
    clock = calendar.date(2026, 3, 13, 0, 0, 30);
    // The page shown is no longer today's, so midnight has to leave its start alone.
    const Date shown = m.start();
    m.rollIfNeeded();
    EXPECT_EQ(m.start(), shown);

    m.setMode(WeekMode::month);
    clock = calendar.date(2026, 3, 14, 0, 0, 30);
    m.rollIfNeeded();
    // In month mode midnight adds no day of drift.
    EXPECT_EQ(m.drift(), 0);
}

} // namespace
