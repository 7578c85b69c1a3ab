// The film's swipes on the week window's own page host and model, bound as the film binds them:
// the steps it sends, how far the days follow, and where they land.
#include "base/day_calendar.h"
#include "base/defaults.h"
#include "panel/slide_host.h"
#include "week/page_binding.h"
#include "week/week_model.h"

#include <QTemporaryDir>
#include <QVariantAnimation>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Film {
    QTemporaryDir dir;
    Defaults defaults{dir.filePath(QStringLiteral("defaults.json"))};
    WeekModel model{defaults};
    SlideHost host{[](int) { return new QWidget; }};

    Film()
    {
        bindPages(host, model);
        host.resize(1240, 760);
    }
    // The first step and `moves - 1` later ones, as the film sends them.
    void swipe(qreal dx, int moves)
    {
        host.track({true, false, false, false, true, dx, 0});
        for (int step = 1; step < moves; ++step)
            host.track({false, false, false, false, true, dx, 0});
    }
    void release() { host.track({false, true, false, false, true, 0, 0}); }
    // The landing played to its end at once.
    void land()
    {
        QVariantAnimation& settle = model.daySlide().settle();
        if (settle.state() == QAbstractAnimation::Running)
            settle.setCurrentTime(settle.duration());
    }
    [[nodiscard]] double offset() { return model.daySlide().offset().x(); }
};

// A week's worth of days follows one to one; beyond it, a quarter of the rest, either way.
TEST(SwipeFilm, TheDaysFollowTheDragAndStretchAQuarterPastAWeek)
{
    struct Row {
        const char* name;
        qreal dx;
        int moves;
        double offset;
    };
    const std::vector<Row> rows{
        {"a-one-day", -9, 20, -180},
        {"b-flick", -34, 8, -272},
        {"c-back", 12, 24, 288},
        {"past seven days on", -34, 40, (-1360 + 1120) * 0.25 - 1120},
        {"past seven days back", 34, 40, (1360 - 1120) * 0.25 + 1120},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Film film;
        film.swipe(row.dx, row.moves);
        EXPECT_EQ(film.model.daySlide().reach(), 7);
        EXPECT_DOUBLE_EQ(film.offset(), row.offset);
    }
}

// The release carries on by the last step's speed and lands on the nearest whole day, which the
// model then starts on; a swipe that comes while landing moves nothing.
TEST(SwipeFilm, ALandingCommitsWholeDaysAndIgnoresDragsMeanwhile)
{
    Film film;
    const Date start = film.model.start();
    film.swipe(-9, 20);
    film.release();
    ASSERT_TRUE(film.model.daySlide().landing());
    const double landingFrom = film.offset();
    film.swipe(-34, 8);
    EXPECT_DOUBLE_EQ(film.offset(), landingFrom);
    film.land();
    // 180 points and ten more steps of 9: 270, nearer two days of 160 than one.
    EXPECT_EQ(film.model.drift(), 2);
    EXPECT_EQ(film.model.start(), DayCalendar::current().addingDays(start, 2));
    EXPECT_EQ(film.offset(), 0);
    EXPECT_FALSE(film.model.daySlide().landing());

    film.swipe(12, 24);
    film.release();
    film.land();
    // Back by 288 and ten more steps of 12: 408, nearer three days than two.
    EXPECT_EQ(film.model.drift(), -1);
}

} // namespace
