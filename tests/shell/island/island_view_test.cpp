/*
 * Checks what the island says, how it lays itself out and what it paints. The wording tests call
 * static functions of IslandView with a Moment and a fixed time, so they need no widget. The
 * widget tests build a view around an IslandAside, which receives the measured frames and in turn
 * drives the view's pose and button lighting; they create the aside first so that it outlives the
 * view. The last test counts paint events to show that a passing minute repaints the view but not
 * its remove button.
 */
#include "shell/island/island_view.h"

#include "base/day_calendar.h"
#include "base/defaults.h"
#include "shell/island/island_aside.h"
#include "support/event_builder.h"
#include "support/pooled_wakes.h"
#include "ui/capture.h"
#include "ui/glyph_button.h"
#include "ui/pill_button.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTest>

namespace {

Date at(int hour, int minute, int second = 0)
{
    return DayCalendar::current().date(2026, 3, 10, hour, minute, second);
}

CalEvent event(const QString& title, Date start)
{
    // The id is the same for each event made here and the length is an hour (3600 seconds); tests
    // add a place, link or people through edit().
    return EventBuilder(QStringLiteral("e1")).titled(title).lasting(start, 3600).in(QStringLiteral("work"));
}

Moment moment(Moment::Kind kind, CalEvent e, std::optional<Alerts::Plan> plan = std::nullopt)
{
    return Moment { kind, std::move(e), std::move(plan) };
}

Alerts::Plan planWith(Travel::Trip trip, std::optional<Date> leaveBy = std::nullopt)
{
    Alerts::Plan plan;
    plan.trip = trip;
    plan.leaveBy = leaveBy;
    return plan;
}

TEST(IslandWords, CallsAndSoonCountToTheStartThenSinceIt)
{
    const Moment standup = moment(Moment::Kind::call, event(QStringLiteral("Standup"), at(10, 0)));
    struct Row {
        Date now;
        QStringList candidates;
        QString shown;
    };
    // Now covers 30 seconds on either side of the start, while 31 seconds before it still reads as
    // 1 min. After the start, 90 seconds read as 1 min, not 2. Candidates run from longest to
    // shortest, and the shown text need not be the first: "Starts in 12 min" gives way to "In 12
    // min", while "Starting now" is kept.
    const QList<Row> rows {
        { at(9, 59, 29), { "Starts in 1 min", "In 1 min", "1 min" }, "In 1 min" },
        { at(9, 48), { "Starts in 12 min", "In 12 min", "12 min" }, "In 12 min" },
        { at(9, 59, 30), { "Starting now", "Now" }, "Starting now" },
        { at(10, 0, 30), { "Starting now", "Now" }, "Starting now" },
        { at(10, 1, 0), { "Started 1 min ago", "1 min ago", "Started" }, "1 min ago" },
        { at(10, 1, 30), { "Started 1 min ago", "1 min ago", "Started" }, "1 min ago" },
        { at(10, 12, 0), { "Started 12 min ago", "12 min ago", "Started" }, "12 min ago" },
    };
    for (const Row& row : rows) {
        EXPECT_EQ(IslandView::stripCandidates(standup, row.now), row.candidates);
        EXPECT_EQ(IslandView::stripWords(standup, row.now), row.shown);
    }
}

TEST(IslandWords, LeaveAndWarnCountToTheLeaveTime)
{
    const CalEvent dentist = event(QStringLiteral("Dentist"), at(11, 0));
    EXPECT_EQ(IslandView::stripCandidates(moment(Moment::Kind::leave, dentist), at(10, 30)),
              (QStringList { "Leave now", "Leave" }));
    // From 10:31:30 to 10:40 is eight and a half minutes, which is shown as 9.
    const Moment warn = moment(Moment::Kind::warn, dentist, planWith(Travel::Trip::known(20, {}), at(10, 40)));
    EXPECT_EQ(IslandView::stripCandidates(warn, at(10, 31, 30)), (QStringList { "Leave in 9 min", "Leave 9 min", "9 min" }));
    EXPECT_EQ(IslandView::stripWords(warn, at(10, 31, 30)), QStringLiteral("Leave 9 min"));
    // Without a leave-by time the warning counts from now.
    EXPECT_EQ(IslandView::stripCandidates(moment(Moment::Kind::warn, dentist), at(10, 30)),
              (QStringList { "Leave in 1 min", "Leave 1 min", "1 min" }));
    EXPECT_EQ(IslandView::stripWords(moment(Moment::Kind::warn, dentist), at(10, 30)), QStringLiteral("Leave 1 min"));
}

TEST(IslandDetail, SaysWhoWhereAndWhen)
{
    CalEvent sync = event(QStringLiteral("Sync"), at(10, 0));
    sync.edit().conferenceURL = QStringLiteral("https://meet.google.com/abc-defg-hij");
    // The entry whose flag is true is left out of the words, so this list reads as one other
    // person, shown by first name.
    sync.edit().people = { CalEvent::Person { QStringLiteral("Ada Lovelace"), std::nullopt, false, std::nullopt },
                    CalEvent::Person { QStringLiteral("Me"), std::nullopt, true, std::nullopt } };
    EXPECT_EQ(IslandView::subtitle(moment(Moment::Kind::call, sync), at(9, 59), std::nullopt),
              QStringLiteral("Google Meet \u00B7 with Ada"));
    sync.edit().people.append(CalEvent::Person { QStringLiteral("Bob Stone"), std::nullopt, false, std::nullopt });
    EXPECT_EQ(IslandView::subtitle(moment(Moment::Kind::call, sync), at(9, 59), std::nullopt),
              QStringLiteral("Google Meet \u00B7 2 others"));

    CalEvent dentist = event(QStringLiteral("Dentist"), at(11, 0));
    const Moment leave = moment(Moment::Kind::leave, dentist);
    EXPECT_EQ(IslandView::subtitle(leave, at(10, 30), std::nullopt), QString());
    // The arrival is the current time plus the trip: 10:30 and 20 minutes give 10:50. Without
    // travel words the leave subtitle is empty.
    const IslandView::TravelWords drive { QStringLiteral("20 min drive"), 20 };
    EXPECT_EQ(IslandView::subtitle(leave, at(10, 30), drive), QStringLiteral("20 min drive \u00B7 arrive about 10:50\u202FAM"));

    EXPECT_EQ(IslandView::subtitle(moment(Moment::Kind::soon, dentist), at(10, 50), std::nullopt), QStringLiteral("11:00\u202FAM"));
    dentist.edit().location = QStringLiteral("Praxis Dr. Weiss, Torstrasse 12, Berlin");
    const QString place = Travel::shortPlace(*Travel::place(dentist));
    EXPECT_EQ(IslandView::subtitle(moment(Moment::Kind::soon, dentist), at(10, 50), std::nullopt),
              place + QStringLiteral(" \u00B7 11:00\u202FAM"));
    // A trip of kind here drops the place from the subtitle and takes away the directions, though
    // the event still has a location.
    const Moment here = moment(Moment::Kind::soon, dentist, planWith(Travel::Trip::of(Travel::Trip::Kind::here)));
    EXPECT_EQ(IslandView::subtitle(here, at(10, 50), std::nullopt), QStringLiteral("11:00\u202FAM"));
    EXPECT_FALSE(IslandView::offersDirections(here));
    EXPECT_TRUE(IslandView::offersDirections(moment(Moment::Kind::soon, dentist)));

    const Moment warn = moment(Moment::Kind::warn, dentist, planWith(Travel::Trip::known(20, {}), at(10, 40)));
    EXPECT_EQ(IslandView::subtitle(warn, at(10, 30), IslandView::travel(warn, std::nullopt, std::nullopt, Defaults::standard())),
              QStringLiteral("Leave by 10:40\u202FAM \u00B7 ") + Travel::Mode().words(20));
}

TEST(IslandDetail, TravelComesFromTheKnownRouteElseTheFixedOrEstimatedTime)
{
    const CalEvent dentist = event(QStringLiteral("Dentist"), at(11, 0));
    Defaults defaults(QDir::temp().filePath(QStringLiteral("island-travel.json")));
    // The stored mode supplies the words only when the plan has no known trip: the 25 minute trip
    // below keeps its own transit mode.
    defaults.setValue(QStringLiteral("travelMode"), QStringLiteral("walk"));
    const Travel::Mode walk = *Travel::Mode::fromRaw(QStringLiteral("walk"));
    const Travel::Mode transit = *Travel::Mode::fromRaw(QStringLiteral("transit"));
    const Moment known = moment(Moment::Kind::leave, dentist, planWith(Travel::Trip::known(25, transit)));
    EXPECT_EQ(IslandView::travel(known, 5, 7, defaults), (IslandView::TravelWords { transit.words(25), 25 }));
    const Moment plain = moment(Moment::Kind::leave, dentist);
    // With no known trip the first number, 5, wins over the second, 7; when both are missing there
    // are no travel words at all.
    EXPECT_EQ(IslandView::travel(plain, 5, 7, defaults), (IslandView::TravelWords { walk.words(5), 5 }));
    EXPECT_EQ(IslandView::travel(plain, std::nullopt, 7, defaults), (IslandView::TravelWords { walk.words(7), 7 }));
    EXPECT_EQ(IslandView::travel(plain, std::nullopt, std::nullopt, defaults), std::nullopt);
}

TEST(IslandView, SizesWithoutAHousing)
{
    IslandAside aside;
    int measured = 0;
    // Set before the view is built, because the view announces its measurement without ever being
    // shown, and exactly once.
    aside.onMeasure = [&] { ++measured; };
    IslandView view(moment(Moment::Kind::call, event(QStringLiteral("1:1"), at(10, 0))), at(9, 58), std::nullopt, 0, 0,
                    &aside, [] {}, [] {});
    const IslandView::Layout& l = view.layout();
    EXPECT_EQ(view.measures().band, 30);
    EXPECT_EQ(l.strip.size(), QSizeF(194, 32));
    EXPECT_GE(l.card.width(), 194);
    // The view hands its frames to the aside, which is where the watcher's hover test reads them,
    // so they have to match the layout.
    EXPECT_EQ(aside.islandSize, l.card);
    EXPECT_EQ(aside.strip, l.strip);
    EXPECT_EQ(aside.remove, l.remove);
    EXPECT_EQ(aside.act, l.act);
    EXPECT_EQ(measured, 1);
    EXPECT_EQ(l.remove.size(), QSizeF(24, 24));
    // One point of side padding and 4 of spacing separate the button from the strip's end; another
    // 4 separate the two buttons.
    EXPECT_DOUBLE_EQ(l.remove.right(), l.strip.right() - 1 - 4);
    EXPECT_DOUBLE_EQ(l.act.right(), l.remove.left() - 4);
    ASSERT_NE(view.actionButton(), nullptr);
    EXPECT_EQ(view.actionButton()->text(), QStringLiteral("Join"));
    EXPECT_EQ(view.removeButton()->accessibleName(), QStringLiteral("Remove this reminder"));
}

TEST(IslandView, SizesWithAHousingAndHoldsLongTitlesTo540)
{
    IslandAside aside;
    const QString title = QStringLiteral("Quarterly planning review with the whole product and design organisation, all regions");
    IslandView view(moment(Moment::Kind::soon, event(title, at(10, 0))), at(9, 58), std::nullopt, 32, 180, &aside, [] {}, [] {});
    const IslandView::Layout& l = view.layout();
    EXPECT_EQ(l.strip.size(), QSizeF(398, 34));
    // The content is held at 540, and the housing's side padding of 11 comes on top twice. The
    // title is cut to fit and ends in an ellipsis (U+2026).
    EXPECT_EQ(l.card.width(), 540 + 22);
    EXPECT_TRUE(l.title.endsWith(QChar(0x2026)));
    // This event has neither a place nor a call link, so there is no button, and callers must
    // expect a null pointer.
    EXPECT_EQ(view.actionButton(), nullptr);

    IslandView small(moment(Moment::Kind::soon, event(QStringLiteral("Tea"), at(10, 0))), at(9, 58), std::nullopt, 32, 180,
                     &aside, [] {}, [] {});
    // A short title does not shrink the card below the strip: 376 + 22 is the strip's full 398.
    EXPECT_EQ(small.layout().card.width(), 376 + 22);
    EXPECT_EQ(small.layout().title, QStringLiteral("Tea"));
}

TEST(IslandView, ButtonsRunGoAndLaterAndLightWithTheAsideState)
{
    IslandAside aside;
    int went = 0;
    int later = 0;
    CalEvent dentist = event(QStringLiteral("Dentist"), at(11, 0));
    dentist.edit().location = QStringLiteral("Torstrasse 12, Berlin");
    IslandView view(moment(Moment::Kind::soon, dentist), at(10, 50), std::nullopt, 0, 0, &aside, [&] { ++went; }, [&] { ++later; });
    view.resize(view.sizeHint());
    ASSERT_NE(view.actionButton(), nullptr);
    EXPECT_EQ(view.actionButton()->symbol(), QStringLiteral("arrow.turn.up.right"));
    EXPECT_EQ(view.actionButton()->toolTip(), QStringLiteral("Directions"));
    QTest::mouseClick(view.actionButton(), Qt::LeftButton);
    QTest::mouseClick(view.removeButton(), Qt::LeftButton);
    EXPECT_EQ(went, 1);
    EXPECT_EQ(later, 1);
    // The light changes through the aside's state, with no mouse move sent to a button. The first
    // flag is for the remove button, the second for the action.
    aside.setOver(true, false);
    EXPECT_TRUE(view.removeButton()->isLit());
    EXPECT_FALSE(view.actionButton()->isLit());
}

TEST(IslandView, PicturesAtRestAndAside)
{
    IslandAside aside;
    CalEvent sync = event(QStringLiteral("Design review"), at(10, 0));
    sync.edit().conferenceURL = QStringLiteral("https://meet.google.com/abc-defg-hij");
    IslandView view(moment(Moment::Kind::call, sync), at(9, 58), std::nullopt, 0, 0, &aside, [] {}, [] {});
    view.resize(view.sizeHint());
    const QImage rest = Capture::image(view);
    // The picture has two pixels to a point, so the offsets below are half as large in points: 6
    // pixels up is 3 points.
    EXPECT_EQ(rest.size(), view.size() * 2);
    // Black card under the title, clear corners beside its rounded bottom.
    EXPECT_EQ(rest.pixelColor(rest.width() / 2, rest.height() - 6).rgb(), QColor(Qt::black).rgb());
    EXPECT_EQ(rest.pixelColor(2, rest.height() - 2).alpha(), 0);
    // pose() jumps straight to the given position, so the next picture needs no wait for an
    // animation.
    aside.pose(1, false, false);
    const QImage stepped = Capture::image(view);
    // Aside, only the strip stays: below it the window is clear.
    EXPECT_EQ(stepped.pixelColor(stepped.width() / 2, stepped.height() - 6).alpha(), 0);
    EXPECT_EQ(stepped.pixelColor(stepped.width() / 2, 20).alpha(), 255);
}

// Counts the paints a widget receives.
class Paints final : public QObject {
public:
    // A filter sees only the events sent to the object it is installed on, so paints of the view
    // and of its button are counted apart.
    explicit Paints(QWidget& widget) { widget.installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        count += event->type() == QEvent::Paint;
        // Returning false lets the event go on to the widget, which still paints.
        return false;
    }
};

// Qt's painter hands translucent fills of many spans (the card's hairline, the remove button's
// glyph) to its global thread pool; the countdown repaints every minute, and wakes none of it.
TEST(IslandView, TheMinutesCountDownWithoutWakingQtsThreadPool)
{
    const PooledWakes pool;
    IslandAside aside;
    IslandView view(moment(Moment::Kind::soon, event(QStringLiteral("Design review"), at(10, 0))), at(9, 52), std::nullopt,
                    0, 0, &aside, [] {}, [] {});
    view.resize(view.sizeHint());
    Paints island(view);
    Paints remove(*view.removeButton());
    view.show();
    // The first paints after showing are not under test. Waiting for the button's paint and then
    // resetting both counts leaves the repaint that setNow() causes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return remove.count > 0; }));
    island.count = remove.count = 0;
    const qint64 woken = PooledWakes::settled();
    // Eight minutes to the start become seven, so the words change and need a repaint.
    view.setNow(at(9, 53));
    ASSERT_TRUE(QTest::qWaitFor([&] { return island.count > 0; }));
    EXPECT_EQ(island.count, 1);
    EXPECT_EQ(remove.count, 0);
    EXPECT_EQ(PooledWakes::now(), woken);
}

} // namespace
