/*
 * Checks the words and the join pill that StatusController derives from the day's events, and how
 * it passes them to the tray. The StatusWords tests call the static words() and shortTitle() with
 * times on one fixed day, placed to the second around each limit. The StatusController tests give
 * a real controller a factory of recording items, call update() with a State that changes step by
 * step, and read back what the items were told. The image tests sample single pixels of the drawn
 * logo, pill and camera mark.
 */
#include "shell/status/status_controller.h"

#include "base/day_calendar.h"
#include "core/sky.h"
#include "reading/rhythm.h"
#include "support/artifacts.h"
#include "support/event_builder.h"
#include "ui/colors.h"
#include "ui/text_style.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// 2026-03-10 (a Tuesday) at the given Berlin wall time.
Date at(int hour, int minute, int second = 0)
{
    return DayCalendar::current().date(2026, 3, 10, hour, minute, second);
}

CalEvent event(const QString& id, const QString& title, Date start, Date end)
{
    return EventBuilder(id).titled(title).from(start, end).in(QStringLiteral("work"));
}

CalEvent call(const QString& id, const QString& title, Date start)
{
    CalEvent e = event(id, title, start, start + 1800);
    e.edit().conferenceURL = QStringLiteral("https://meet.google.com/abc-defg-hij");
    return e;
}

using LeaveBy = std::function<std::optional<Date>(const CalEvent&)>;
// For tests in which no event has a time to leave by.
const LeaveBy noLeave = [](const CalEvent&) { return std::optional<Date>(); };

// The defaults describe the plain case: the "hour" setting, no known routines, no call joined yet
// and no time to leave by.
StatusController::Words words(const QList<CalEvent>& today, Date now, const QString& setting = QStringLiteral("hour"),
                              const Rhythm* rhythm = nullptr, const QSet<QString>& joined = {}, const LeaveBy& leaveBy = noLeave)
{
    return StatusController::words(today, now, setting, rhythm, joined, leaveBy);
}

TEST(StatusWords, CountsDownTheCurrentEventsLastTenMinutes)
{
    const CalEvent review = event(QStringLiteral("r"), QStringLiteral("Review"), at(9, 0), at(10, 0));
    // Minutes are rounded up, so 30 s still reads 1m. The limit of ten minutes is inclusive: 600 s
    // shows 10m, 601 s shows nothing.
    EXPECT_EQ(words({ review }, at(9, 59, 30)).text, QStringLiteral("1m left"));
    EXPECT_EQ(words({ review }, at(9, 50)).text, QStringLiteral("10m left"));
    EXPECT_EQ(words({ review }, at(9, 49, 59)).text, QString());
    EXPECT_EQ(words({ review }, at(9, 0), QStringLiteral("always")).text, QStringLiteral("Review 1h left"));
    EXPECT_EQ(words({ review }, at(9, 55), QStringLiteral("never")).text, QString());
    // Anything unknown behaves as "hour".
    EXPECT_EQ(words({ review }, at(9, 55), QStringLiteral("often")).text, QStringLiteral("5m left"));
}

TEST(StatusWords, AnEventInProgressHidesTheNextOneUnderHour)
{
    const CalEvent planning = event(QStringLiteral("p"), QStringLiteral("Planning"), at(9, 0), at(10, 0));
    const CalEvent standup = event(QStringLiteral("s"), QStringLiteral("Standup"), at(9, 40), at(9, 55));
    // Standup starts in 5 minutes, which would show on its own, but Planning is in progress with
    // 25 minutes left, so the text stays empty.
    EXPECT_EQ(words({ planning, standup }, at(9, 35)).text, QString());
    // Two in progress: the one that ends first speaks.
    EXPECT_EQ(words({ planning, standup }, at(9, 50)).text, QStringLiteral("5m left"));
    EXPECT_EQ(words({ planning, standup }, at(9, 50), QStringLiteral("always")).text, QStringLiteral("Standup 5m left"));
}

TEST(StatusWords, CountsToTheNextEventWithinTheHour)
{
    const CalEvent review = event(QStringLiteral("r"), QStringLiteral("Review"), at(15, 0), at(16, 0));
    // The hour is inclusive too: 3600 s before the start shows 60m and 3601 s shows nothing. Under
    // "always" the event beyond the hour appears with its clock time, which has a narrow no-break
    // space before PM.
    EXPECT_EQ(words({ review }, at(14, 0)).text, QStringLiteral("60m"));
    EXPECT_EQ(words({ review }, at(13, 59, 59)).text, QString());
    EXPECT_EQ(words({ review }, at(13, 59, 59), QStringLiteral("always")).text, QStringLiteral("Review 3:00\u202FPM"));
    EXPECT_EQ(words({ review }, at(14, 48), QStringLiteral("always")).text, QStringLiteral("Review 12m"));
    EXPECT_FALSE(words({ review }, at(14, 48)).bold);
}

TEST(StatusWords, LeaveByWinsOverEventsInProgressAndNext)
{
    const CalEvent dentist = event(QStringLiteral("d"), QStringLiteral("Dentist"), at(11, 0), at(11, 30));
    const CalEvent planning = event(QStringLiteral("p"), QStringLiteral("Planning"), at(10, 0), at(10, 20));
    const LeaveBy leaveBy = [&](const CalEvent& e) {
        return e->id == QStringLiteral("d") ? std::optional<Date>(at(10, 30)) : std::nullopt;
    };
    // The time to leave is 10:30, and its countdown takes over 15 minutes ahead. One second
    // earlier Planning still speaks, with 5:01 left rounded up to 6m; at 10:15 "Leave 15m" wins
    // although Planning has 5 minutes to go.
    EXPECT_EQ(words({ dentist, planning }, at(10, 14, 59), QStringLiteral("hour"), nullptr, {}, leaveBy).text, QStringLiteral("6m left"));
    EXPECT_EQ(words({ dentist, planning }, at(10, 15), QStringLiteral("hour"), nullptr, {}, leaveBy).text, QStringLiteral("Leave 15m"));
    EXPECT_EQ(words({ dentist, planning }, at(10, 29, 30), QStringLiteral("hour"), nullptr, {}, leaveBy).text, QStringLiteral("Leave 1m"));
    // From the time to leave on, the words turn to a bold "Leave now".
    const auto now = words({ dentist, planning }, at(10, 30), QStringLiteral("hour"), nullptr, {}, leaveBy);
    EXPECT_EQ(now.text, QStringLiteral("Leave now"));
    EXPECT_TRUE(now.bold);
    // Once the event has begun, leaving is no longer announced, and with 30 minutes to go its own
    // countdown has not started.
    EXPECT_EQ(words({ dentist }, at(11, 0), QStringLiteral("hour"), nullptr, {}, leaveBy).text, QString());
}

TEST(StatusWords, AStartingCallBringsThePillFromAMinuteBeforeToFiveAfter)
{
    const CalEvent sync = call(QStringLiteral("c"), QStringLiteral("Design sync with the platform team"), at(10, 0));
    // 61 s before the start is too early, while 60 s is enough. At the other end 4:59 after the
    // start still counts and exactly 5:00 does not.
    EXPECT_FALSE(words({ sync }, at(9, 58, 59)).starting);
    const auto starting = words({ sync }, at(9, 59));
    ASSERT_TRUE(starting.starting);
    EXPECT_EQ((*starting.starting)->id, QStringLiteral("c"));
    // The pill replaces the countdown, which would otherwise read 1m here.
    EXPECT_EQ(starting.text, QString());
    // Under "always" the shortened title stands alone beside the pill, without a countdown.
    EXPECT_EQ(words({ sync }, at(10, 4, 59), QStringLiteral("always")).text, QStringLiteral("Design sync w\u2026"));
    EXPECT_FALSE(words({ sync }, at(10, 5)).starting);
    // A call that was already joined gets no pill, although the time is within the window.
    EXPECT_FALSE(words({ sync }, at(10, 1), QStringLiteral("hour"), nullptr, { QStringLiteral("c") }).starting);
    // "never" empties the text but keeps the pill.
    EXPECT_TRUE(words({ sync }, at(10, 1), QStringLiteral("never")).starting);
}

TEST(StatusWords, RoutineBlocksAreBackground)
{
    // The lower-case key applies to the event titled "Focus".
    const Rhythm rhythm({}, { { QStringLiteral("focus"), true } });
    const CalEvent focus = event(QStringLiteral("f"), QStringLiteral("Focus"), at(9, 0), at(9, 30));
    CalEvent shortFocus = focus;
    shortFocus.edit().end = at(9, 29);
    // A routine block of 30 minutes stays silent in its last minutes, but one of 29 minutes counts
    // as an ordinary event. Without a rhythm the longer block speaks as well.
    EXPECT_EQ(words({ focus }, at(9, 25), QStringLiteral("hour"), &rhythm).text, QString());
    EXPECT_EQ(words({ shortFocus }, at(9, 25), QStringLiteral("hour"), &rhythm).text, QStringLiteral("4m left"));
    EXPECT_EQ(words({ focus }, at(9, 25)).text, QStringLiteral("5m left"));
    // A routine block coming next is passed over for the event after it.
    CalEvent laterFocus = focus;
    laterFocus.edit().start = at(9, 40);
    laterFocus.edit().end = at(10, 40);
    const CalEvent review = event(QStringLiteral("r"), QStringLiteral("Review"), at(9, 45), at(10, 0));
    // The routine block starts in 15 minutes and Review in 20, so 20m shows that the block was
    // passed over.
    EXPECT_EQ(words({ laterFocus, review }, at(9, 25), QStringLiteral("hour"), &rhythm).text, QStringLiteral("20m"));
}

TEST(StatusWords, ShortTitlesKeepFourteenCharacters)
{
    EXPECT_EQ(StatusController::shortTitle(event(QStringLiteral("a"), QStringLiteral("Fourteen chars"), at(9, 0), at(10, 0))),
              QStringLiteral("Fourteen chars"));
    // The ellipsis counts towards the limit: 15 characters are cut to 13 plus the ellipsis, which
    // makes 14 again.
    EXPECT_EQ(StatusController::shortTitle(event(QStringLiteral("a"), QStringLiteral("Fifteen charsXY"), at(9, 0), at(10, 0))),
              QStringLiteral("Fifteen chars\u2026"));
}

// A tray item that only remembers what it was told.
class RecordingItem final : public StatusItem {
public:
    void setImage(const QImage& image) override
    {
        // The value goes to the base class, where image() finds it, and the counter tells a
        // repeated call from none; the title works the same way.
        keepImage(image);
        ++images;
    }
    void setTitle(const QString& text, bool bold) override
    {
        keepTitle(text, bold);
        ++titles;
    }
    void setToolTip(const QString& text) override { keepToolTip(text); }
    [[nodiscard]] bool isShowing() const override { return true; }
    [[nodiscard]] bool squeezesImages() const override { return squeezes; }
    // Plays the user's click: noteClick leads to the callback that the controller was given for
    // this item.
    void click(QPoint at) { noteClick(at); }
    bool squeezes = false;
    int images = 0;
    int titles = 0;
};

struct Tray {
    // Not owned: the controller receives the unique_ptr, so a pointer here may be used only while
    // the controller keeps that item.
    std::vector<RecordingItem*> made;
    QStringList ids;
    bool squares = false; // a tray of small square icons
    StatusController::MakeItem factory()
    {
        // The function refers to this Tray, so the Tray has to be declared before the controller
        // and outlive it.
        return [this](const QString& id) {
            auto item = std::make_unique<RecordingItem>();
            item->squeezes = squares;
            made.push_back(item.get());
            ids.append(id);
            return item;
        };
    }
};

TEST(StatusController, RedrawsOnlyWhenTheKeyChangesAndKeepsThePillForTheSameCall)
{
    Tray tray;
    int clicks = 0;
    QStringList joins;
    StatusController status([&] { ++clicks; }, [&](const CalEvent& e) { joins.append(e->id); }, tray.factory());
    // The constructor makes the main item at once, with a tooltip and a logo, before the first
    // update().
    RecordingItem& main = *tray.made.at(0);
    EXPECT_EQ(main.toolTip(), QStringLiteral("Kelvoy"));
    EXPECT_FALSE(main.image().isNull());

    const CalEvent review = event(QStringLiteral("r"), QStringLiteral("Review"), at(15, 0), at(16, 0));
    StatusController::State state { at(14, 48), {}, nullptr, { review }, QStringLiteral("hour"), noLeave, QStringLiteral("Review at 3.") };
    status.update(state);
    // The key joins the sky's stripe for the time, the text and a flag; while it stays the same,
    // image and title are left alone.
    EXPECT_EQ(status.lastKey(), QString::number(Sky::stripeIndex(at(14, 48))) + QStringLiteral("|12m|false"));
    EXPECT_EQ(main.title(), QStringLiteral("12m"));
    EXPECT_EQ(main.toolTip(), QStringLiteral("Review at 3."));
    const int titles = main.titles;
    // 20 s later 11:40 remain, which still rounds up to 12m, so the key is unchanged and the title
    // is not set again. The tooltip is not part of the key and has to be updated all the same.
    state.now = at(14, 48, 20);
    state.toolTip = QStringLiteral("Review soon.");
    status.update(state);
    EXPECT_EQ(main.titles, titles);
    EXPECT_EQ(main.toolTip(), QStringLiteral("Review soon."));

    const CalEvent sync = call(QStringLiteral("c"), QStringLiteral("Sync"), at(15, 0));
    state.today = { sync };
    // 50 s before the call starts, inside the minute that brings the pill.
    state.now = at(14, 59, 10);
    status.update(state);
    ASSERT_NE(status.joinItem(), nullptr);
    EXPECT_EQ(tray.ids, (QStringList { QStringLiteral("kelvoy"), QStringLiteral("kelvoy-join") }));
    EXPECT_EQ(status.joinItem()->toolTip(), QStringLiteral("Join Sync on Google Meet"));
    // The size is in pixels at scale 2: the word's width rounded up plus 22, by a height of 19. A
    // word 24.3 wide would give (25 + 22) * 2 = 94 by 38.
    EXPECT_EQ(status.joinItem()->image().size(), QSize(int(std::ceil(TextStyle::system(12, QFont::DemiBold).width("Join")) + 22) * 2, 38));
    state.now = at(15, 1);
    status.update(state);
    // The same call is still starting, so its item is kept; a new one would make the icon in the
    // tray jump or flicker.
    EXPECT_EQ(tray.made.size(), 2u);

    tray.made.at(1)->click(QPoint(900, 10));
    EXPECT_EQ(joins, QStringList { QStringLiteral("c") });
    main.click(QPoint(870, 10));
    EXPECT_EQ(clicks, 1);
    // The frame is the point of the click on the main item, as a rectangle of 1 by 1.
    EXPECT_EQ(status.buttonFrame(), QRect(870, 10, 1, 1));

    // Joining removes the pill at once, although at 15:01 the call is still within its five
    // minutes.
    state.joined = { QStringLiteral("c") };
    status.update(state);
    EXPECT_EQ(status.joinItem(), nullptr);
    EXPECT_FALSE(status.joinEvent());
}

TEST(StatusController, ATrayOfSquareIconsGetsACameraForJoinAndKeepsTheWordInTheTooltip)
{
    Tray tray;
    // Has to be set before the controller is made, because the factory copies it into each item as
    // it creates it.
    tray.squares = true;
    StatusController status([] {}, [](const CalEvent&) {}, tray.factory());
    const CalEvent sync = call(QStringLiteral("c"), QStringLiteral("Sync"), at(15, 0));
    status.update({ at(14, 59, 10), {}, nullptr, { sync }, QStringLiteral("hour"), noLeave, QString() });
    ASSERT_NE(status.joinItem(), nullptr);
    const QImage mark = status.joinItem()->image();
    EXPECT_EQ(mark.width(), mark.height()) << "a wide pill shrinks past reading in a square slot";
    EXPECT_EQ(status.joinItem()->toolTip(), QStringLiteral("Join Sync on Google Meet"));

    // The colour follows the sky at the call's start, 15:00, not at the time of the update.
    const Sky::Phase phase = Sky::phase(Sky::minuteOfDay(sync->start), Sky::sunTimes(sync->start));
    // The mark is judged at the size of a small tray slot. Smooth scaling blends the edges, so the
    // sampled points have to lie well inside the disc or the camera.
    const QImage tray22 = mark.scaled(22, 22, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    EXPECT_EQ(tray22.pixelColor(11, 2).rgb(), qColor(phase).rgb()) << "the disc";
    EXPECT_EQ(tray22.pixelColor(8, 11).rgb(), inkOn(phase).rgb()) << "the camera's body";
    EXPECT_EQ(tray22.pixelColor(17, 11).rgb(), inkOn(phase).rgb()) << "its lens";
    EXPECT_EQ(tray22.pixelColor(2, 11).rgb(), qColor(phase).rgb()) << "room around the camera";
    QLabel shown;
    shown.setPixmap(QPixmap::fromImage(mark));
    // Dividing by the pixel ratio gives the size in logical units, so the label shows the whole
    // mark without cropping it.
    shown.resize(mark.size() / mark.devicePixelRatio());
    keepPicture(shown, QStringLiteral("status"), QStringLiteral("join-mark"));
}

TEST(StatusController, LogoAndPillImages)
{
    const QImage logo = StatusController::logo(at(10, 0), 2);
    // At scale 2 this is a logo of 18 by 16 units, with a transparent corner and an opaque centre.
    EXPECT_EQ(logo.size(), QSize(36, 32));
    EXPECT_EQ(logo.devicePixelRatio(), 2);
    EXPECT_EQ(logo.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(logo.pixelColor(18, 16).alpha(), 255);
    const Sky::Phase& night = Sky::dayPhases().first();
    const QImage pill = StatusController::pill(QStringLiteral("Join"), night, 1);
    EXPECT_EQ(pill.height(), 19);
    // At mid-height near the left end, ahead of the word, so the pixel shows the pill's fill.
    EXPECT_EQ(pill.pixelColor(5, 9).rgb(), qColor(night).rgb());
}

} // namespace
