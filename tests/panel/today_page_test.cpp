/*
 * Checks the panel's page for a single day: its height, notices, connect prompt, one-line
 * summaries, long titles, night colours and the glide from one minute to the next. The tests build
 * a DayModel around fixed clock times, hand it either to static functions of PanelView and
 * TodayColumn or to a real widget, then read back geometry, text, ink or callbacks. Those that
 * build a widget call make() first, because the widget takes *store.
 */
#include "../reading/events.h"
#include "../store/store_fixture.h"

#include "core/time_text.h"
#include "panel/notice_row.h"
#include "panel/panel_footer.h"
#include "panel/panel_view.h"
#include "panel/today_column.h"
#include "support/artifacts.h"
#include "support/contrast.h"
#include "support/drawn_texts.h"
#include "ui/colors.h"
#include "ui/pill_button.h"
#include "ui/plain_button.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QTest>

using namespace testing_events;

namespace {

class TodayPage : public StoreFixture {
protected:
    // A fixed present, so that no result hangs on the real clock. Adding to a Date counts seconds:
    // nine + 3600 is 10:00 and nine + 3 * 3600 is noon.
    Date nine = testing_events::at(2026, 3, 10, 9);

    // Sets shape and action to callbacks that answer alike for each event: a dot, and a default
    // NextAction. A test that needs calls to join passes the result through withCalls().
    DayModel dayAt(Date now, QList<CalEvent> today) const
    {
        DayModel day;
        day.now = now;
        day.today = std::move(today);
        day.shape = [](const CalEvent&) { return CalendarShape(CalendarShape::dot); };
        day.action = [](const CalEvent&) { return NextAction(); };
        return day;
    }

    // The page of a day whose events with a link are calls to join.
    static PanelView::Fields withCalls(DayModel day)
    {
        // Replaces the callback set by dayAt(), in this function's own copy of the day. The url is
        // optional and is tested before it is dereferenced.
        day.action = [](const CalEvent& e) {
            if (e->url)
                return NextAction(NextAction::Join{MeetingLink{QUrl(*e->url), QStringLiteral("Zoom"), true}});
            return NextAction();
        };
        PanelView::Fields fields;
        fields.day = std::move(day);
        return fields;
    }

    // The id is the one field that varies, so the tests tell notices apart by it.
    static PanelNotice notice(const QString& id)
    {
        return {id, PanelNotice::Kind::moved, QStringLiteral("Moved"), QStringLiteral("Planning"),
                QStringLiteral("Show"), QStringLiteral("now Thu 10:00")};
    }
};

// The expected height is summed from its parts: 104 for two notices, 64 for the header, the column
// rounded up to a whole point, and 44 for the footer. The shown page must then have the height
// that pageHeight() foretold, so the calculation and the real layout cannot drift apart.
TEST_F(TodayPage, TheHeightIsTheHeaderNoticesColumnAndFooter)
{
    make();
    DayModel day = dayAt(nine, {minutes("Review", nine + 3600, 30), minutes("Lunch", nine + 3 * 3600, 60)});
    day.notices = {notice("a"), notice("b")};
    const Horizon layout(day);
    EXPECT_EQ(PanelView::pageHeight(day, layout), 2 * 52 + 64 + int(std::ceil(layout.height)) + 44);
    QList<PanelNotice> acted;
    QList<PanelNotice> dismissed;
    PanelView::Fields fields;
    fields.day = day;
    // The callbacks write to the local lists by reference; the page is declared after those lists
    // and so is destroyed before them.
    fields.actions.notice = [&](const PanelNotice& n) { acted.append(n); };
    fields.actions.dismiss = [&](const PanelNotice& n) { dismissed.append(n); };
    PanelView page(fields, *store);
    page.show();
    EXPECT_EQ(page.height(), PanelView::pageHeight(day, layout));
    const QList<NoticeRow*> rows = page.findChildren<NoticeRow*>();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(1)->y(), 64 + 52) << "two notices push the timeline 104 points down";
    // The action is clicked on one row and the dismissal on the other, so a callback wired to the
    // wrong button or handed the wrong notice shows in the counts or the ids.
    QTest::mouseClick(rows.at(0)->actionButton(), Qt::LeftButton);
    QTest::mouseClick(rows.at(1)->dismissButton(), Qt::LeftButton);
    ASSERT_EQ(acted.size(), 1);
    EXPECT_EQ(acted.first().id, "a");
    ASSERT_EQ(dismissed.size(), 1);
    EXPECT_EQ(dismissed.first().id, "b");
    keepPicture(page, QStringLiteral("panel"), QStringLiteral("today-notices"));
}

// The model is given a notice on purpose: with nothingConnected set, neither notice rows nor the
// timeline may appear, and the height is a fixed 300 instead of the sum used for an ordinary day.
TEST_F(TodayPage, NothingConnectedIsThePromptAlone)
{
    make();
    DayModel day = dayAt(nine, {});
    day.nothingConnected = true;
    day.notices = {notice("a")};
    int allows = 0;
    int googles = 0;
    PanelView::Fields fields;
    fields.day = day;
    fields.actions.allowCalendarFolder = [&] { ++allows; };
    fields.actions.connectGoogle = [&] { ++googles; };
    PanelView page(fields, *store);
    page.show();
    EXPECT_EQ(page.height(), 300);
    EXPECT_TRUE(page.findChildren<NoticeRow*>().isEmpty());
    EXPECT_TRUE(page.findChildren<TodayColumn*>().isEmpty());
    // The buttons are found by their text. A count of exactly one for each callback shows that
    // neither is missing, doubled or wired to the other's action.
    for (QAbstractButton* button : page.findChildren<QAbstractButton*>()) {
        if (button->text() == "Allow Calendar access" || button->text() == "Connect Google")
            button->click();
    }
    EXPECT_EQ(allows, 1);
    EXPECT_EQ(googles, 1);
    keepPicture(page, QStringLiteral("panel"), QStringLiteral("today-connect"));
}

// freeLine() works from the model alone, so no store or page is made. A gap is named from thirty
// minutes on; shorter ones are passed over.
TEST_F(TodayPage, TheFreeSentenceWalksPastShortGaps)
{
    const Date ten = nine + 3600;
    struct Case {
        const char* name;
        Date now;
        QList<CalEvent> today;
        std::optional<CalEvent> tomorrow;
        QString line;
    };
    const CalEvent tomorrow = minutes("Early", nine + 24 * 3600 - 1800, 30);
    // From 9:50, with A at 10:00–10:45 and B at 11:00–12:00, the gaps are 10 and 15 minutes, so
    // the line is free after 12:00. A gap from 10:30 to 11:00 is exactly 30 minutes and is named;
    // B starting at 10:59 leaves 29, so the answer moves to B's end, 11:29. Tomorrow's event at
    // 8:30 is named when today is empty, but not while an event is still running.
    const QList<Case> cases{
        {"short gaps", nine + 50 * 60, {minutes("A", ten, 45), minutes("B", ten + 3600, 60)}, std::nullopt,
         "Free after " + TimeText::full(ten + 2 * 3600)},
        {"exactly thirty minutes", nine + 3600, {minutes("Now", nine + 1800, 60), minutes("B", ten + 3600, 30)}, std::nullopt,
         "Free " + TimeText::full(ten + 1800) + "–" + TimeText::full(ten + 3600)},
        {"twenty-nine minutes", nine + 3600, {minutes("Now", nine + 1800, 60), minutes("B", ten + 3540, 30)}, std::nullopt,
         "Free after " + TimeText::full(ten + 3540 + 1800)},
        {"tomorrow", nine, {}, tomorrow, "Next: tomorrow at " + TimeText::full(tomorrow->start)},
        {"tomorrow while busy", nine, {minutes("Now", nine - 600, 60)}, tomorrow, "No more events today"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DayModel day = dayAt(c.now, c.today);
        day.tomorrowFirst = c.tomorrow;
        EXPECT_EQ(PanelView::freeLine(day), c.line);
    }
}

TEST_F(TodayPage, TheBandLineAndTheNowColour)
{
    // The meeting runs from 9:00 to 10:00. Forty seconds before its end the line stops counting
    // minutes; at 9:15 it counts the 45 that remain.
    const CalEvent meeting = minutes("Sync", nine, 60);
    EXPECT_EQ(TodayColumn::currentLine(meeting, nine + 3600 - 40), "ending");
    EXPECT_EQ(TodayColumn::currentLine(meeting, nine + 15 * 60), TimeText::minutes(45) + " left");
    // Green is 0 in this phase, so by day the colour is just its channels over 255, and any green
    // at night comes from the lightening.
    const Sky::Phase phase{QStringLiteral("dusk"), 100, 0, 255, false};
    EXPECT_EQ(TodayColumn::nowColor(phase, false), QColor::fromRgbF(100 / 255.f, 0, 1));
    EXPECT_GT(TodayColumn::nowColor(phase, true).greenF(), 0.4) << "lighter at night";
}

TEST_F(TodayPage, ABusyDayDraws)
{
    make();
    // At 9:00 breakfast and the standup are over, the design review runs from 8:50 to 9:50, and
    // lunch is still to come at 12:00.
    QList<CalEvent> today{minutes("Breakfast", nine - 2 * 3600, 30), minutes("Standup", nine - 1800, 15),
                          minutes("Design review", nine - 600, 60), minutes("Lunch with the team", nine + 3 * 3600, 60)};
    // Half-hour blocks on the hour from 13:00 to 18:00, the first starting as lunch ends.
    for (int i = 0; i < 6; ++i)
        today.append(minutes(QStringLiteral("Block %1").arg(i), nine + (4 + i) * 3600, 30));
    // Index 2 is the design review, the running event, which becomes the day's one call to join.
    today[2].edit().url = QStringLiteral("https://zoom.us/j/123456789");
    PanelView page(withCalls(dayAt(nine, today)), *store);
    page.show();
    EXPECT_EQ(page.footer()->shownStatus().isEmpty(), false);
    keepPicture(page, QStringLiteral("panel"), QStringLiteral("today-busy"));
}

TEST_F(TodayPage, LongTitlesOfTheBandAndTheNextBlockAreCutAtTheirWidth)
{
    make();
    const QString band = QStringLiteral("Quarterly planning with the leadership team and the whole board");
    const QString next = QStringLiteral("Walkthrough of the migration plan with infrastructure and security");
    // The first event runs from 8:50 to 9:50 and so fills the band; the second, at 12:00, is the
    // next block.
    QList<CalEvent> today{minutes(band, nine - 600, 60, "band"), minutes(next, nine + 3 * 3600, 60, "next")};
    today[0].edit().url = QStringLiteral("https://zoom.us/j/123456789");
    PanelView page(withCalls(dayAt(nine, today)), *store);
    page.show();
    const DrawnTexts drawn(page);
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(drawn.overflowing().empty()) << drawn.overflowing().front().text.toStdString();
    for (const QString& title : {band, next}) {
        SCOPED_TRACE(title.toStdString());
        // A cut title has lost its end, so it is looked up by its first twelve characters,
        // "Quarterly pl" for the band. The size is asserted before front() is used.
        const auto shown = drawn.containing(title.left(12));
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_TRUE(shown.front().cut());
        EXPECT_LE(shown.front().box.right(), page.width());
    }
    keepPicture(page, QStringLiteral("panel"), QStringLiteral("today-long-titles"));
}

TEST_F(TodayPage, AnOutlinedJoinReadsOnTheNightPaper)
{
    make();
    const Date late = testing_events::at(2026, 3, 10, 22);
    // The checks below compare with Palette::night, so they would mean nothing if 22:00 did not
    // count as night.
    ASSERT_TRUE(Palette::at(late).isNight);
    QList<CalEvent> today{minutes("Sync with Tokyo", late + 1800, 30)};
    today[0].edit().url = QStringLiteral("https://zoom.us/j/123456789");
    PanelView page(withCalls(dayAt(late, today)), *store);
    page.show();
    PillButton* join = nullptr;
    for (PillButton* button : page.findChildren<PillButton*>()) {
        if (button->text() == QStringLiteral("Join"))
            join = button;
    }
    ASSERT_NE(join, nullptr);
    // The phase is taken at the event's start, 22:30, and not at the page's now, 22:00.
    const Sky::Phase phase = Sky::phase(Sky::minuteOfDay(today[0]->start), Sky::sunTimes(today[0]->start));
    EXPECT_EQ(join->ink(), qColor(phase.accent(Palette::night))) << "the same accent as the kicker above it";
    EXPECT_GE(contrast(join->ink(), qColor(Palette::night.paper)), 4.5);
    keepPicture(page, QStringLiteral("panel"), QStringLiteral("today-night-join"));
}

// Goes from 9:00 to 10:05 with review in both days, lunch only in the first and call only in the
// second, so one element glides, one fades out and one fades in. The last argument of minutes() is
// the key by which places() and timelineKey find an event.
TEST_F(TodayPage, EachMinuteTheTimelineGlidesToItsNewPlacesAndNewAndGoneElementsFade)
{
    make();
    const CalEvent review = minutes("Review", nine + 3600, 30, "review");
    const CalEvent lunch = minutes("Lunch", nine + 3 * 3600, 60, "lunch");
    const CalEvent call = minutes("Call", nine + 2 * 3600, 30, "call");
    const DayModel was = dayAt(nine, {review, lunch});
    const DayModel now = dayAt(nine + 3600 + 300, {review, call});
    TodayColumn before(was, Horizon(was), PanelActions(), *store);
    TodayColumn same(was, Horizon(was), PanelActions(), *store);
    TodayColumn after(now, Horizon(now), PanelActions(), *store);
    const QHash<QString, qreal> from = before.places();
    const QHash<QString, qreal> to = after.places();
    // Guards the test itself: if review stood at the same height in both columns, the glide would
    // prove nothing.
    ASSERT_NE(from.value("review"), to.value("review"));

    same.glideFrom(before);
    EXPECT_EQ(same.places(), from) << "the same minute moves nothing";
    EXPECT_TRUE(same.findChildren<QGraphicsOpacityEffect*>().isEmpty());

    after.glideFrom(before);
    // Searches the children afresh on each call, since they may change as the fades end. The null
    // is cast because both returns of the lambda must have one type.
    const auto element = [&](const char* key) {
        for (QWidget* child : after.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child->property("timelineKey").toString() == QLatin1String(key))
                return child;
        return static_cast<QWidget*>(nullptr);
    };
    EXPECT_EQ(element("review")->y(), int(from.value("review"))) << "it starts where it stood";
    EXPECT_TRUE(element("call")->graphicsEffect()) << "a new element fades in";
    // A settled column has no direct QLabel children, as the end of the test checks, so the one
    // found here belongs to the fade.
    EXPECT_EQ(after.findChildren<QLabel*>(Qt::FindDirectChildrenOnly).size(), 1) << "the lunch that went fades out";
    // Waits out the whole glide with 200 ms to spare before the final places are compared.
    QTest::qWait(TodayColumn::glideMs + 200);
    EXPECT_EQ(after.places(), to);
    EXPECT_FALSE(element("call")->graphicsEffect());
    EXPECT_TRUE(after.findChildren<QLabel*>(Qt::FindDirectChildrenOnly).isEmpty());
}

} // namespace
