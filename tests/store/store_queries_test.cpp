/*
 * Checks what the store answers when asked for days, upcoming events, started calls, weeks,
 * calendar shapes, the routine and the itinerary. Each test fills the fake sources and settings
 * first, then makes the store and runs a pass, since the store answers from what the pass brought
 * in. Several tests change the sources or settings afterwards and ask again, to see which answers
 * follow.
 */
#include "store_fixture.h"

#include "reading/timed.h"

namespace {

class StoreQueriesTest : public StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        // The store puts "a:" before these ids, so the tests name the calendars "a:work" and
        // "a:private".
        sources.systemCalendars = {{"work", "Work", "Local"}, {"private", "Private", "Local"}};
    }

    static CalEvent call(const QString& id, Date start, double length = 3600)
    {
        return EventBuilder(event(id, "Call " + id, start, length)).call();
    }
};

} // namespace

// A block counts as whole-day when it lasts 24 hours, wherever it starts, or runs from midnight to
// at least 23:58. One second less, 86,279 s, is timed again, and so is a block that starts 30 s
// after midnight and ends at the next.
TEST_F(StoreQueriesTest, TimedEventsAndWholeDayBlocksFallOnTheirDays)
{
    const Date tenth = calendar.date(2026, 3, 10);
    const Date eleventh = calendar.date(2026, 3, 11);
    struct Case {
        const char* name;
        Date start;
        double length;
        bool timed;
    };
    const Case cases[] = {
        {"to 23:58", tenth, 86'400 - 120, false},
        {"to 23:57:59", tenth, 86'400 - 121, true},
        {"24 hours", tenth + 3600, 86'400, false},
        {"from 00:00:30 to midnight", tenth + 30, 86'400 - 30, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Timed::isTimed(event("x", "x", c.start, c.length), calendar), c.timed) << c.name;

    // The night shift runs from 22:00 to 02:00, so both days must list it, while the block ends at
    // 23:58 and stays on the tenth.
    sources.systemEvents = {event("a:block", "Block", tenth, 86'400 - 120),
                            event("a:night", "Night shift", tenth + 22 * 3600, 4 * 3600)};
    Store& s = make();
    pass();
    EXPECT_EQ(ids(s.day(tenth)), QStringList{"a:night"});
    EXPECT_EQ(ids(s.day(eleventh)), QStringList{"a:night"});
    EXPECT_EQ(ids(s.allDay(tenth)), QStringList{"a:block"});
    EXPECT_TRUE(s.allDay(eleventh).isEmpty());
}

// The bounds are tested from both sides. An event leaves the upcoming list once it began 300 s
// ago, and one exactly 12 hours ahead is not in it yet. A call counts as started up to 899 s after
// its start, unless it has already ended.
TEST_F(StoreQueriesTest, UpcomingAndStartedCallsKeepTheirBounds)
{
    const Date now = clock;
    CalEvent linkOnly = event("a:link", "Agenda", now - 600);
    // A plain link does not make an event a call, so this one must be missing from the started
    // calls.
    linkOnly.edit().url = "https://example.com/agenda";
    CalEvent allDayCall = call("a:allDayCall", now - 400, 86'400);
    allDayCall.edit().isAllDay = true;
    sources.systemEvents = {
        event("a:300", "Five before", now - 300), event("a:299", "Just before", now - 299),
        event("a:twelve", "Twelve hours on", now + 43'200),
        call("a:call300", now - 300), call("a:call900", now - 900), call("a:call899", now - 899),
        call("a:ended", now - 600, 600), call("a:hiddenCall", now - 500), linkOnly, allDayCall,
    };
    // Index 7 is "a:hiddenCall"; adding or moving entries above it in the list would hide another
    // event.
    sources.systemEvents[7].edit().calendarID = "a:private";
    defaults.setStringList("hiddenCalendars", {"a:private"});
    Store& s = make();
    pass();

    EXPECT_EQ(ids(s.upcoming(now)), QStringList{"a:299"});
    // Results come in order of start, not in the order of the sources: 899, 400 and then 300 s
    // ago.
    EXPECT_EQ(ids(s.startedCalls(now)), QStringList({"a:call899", "a:allDayCall", "a:call300"}));
}

TEST_F(StoreQueriesTest, HiddenAndDeclinedEventsCountOnlyWhereTheyShould)
{
    CalEvent declined = event("a:declined", "Declined", clock + 3600);
    declined.edit().myResponse = "declined";
    const Date trip = calendar.date(2026, 3, 14);
    CalEvent hotel = event("a:hotel", "Hotel Okura", trip + 15 * 3600, 3 * 86'400);
    hotel.edit().location = "Tokyo";
    CalEvent hiddenHotel = hotel;
    // The edits go to the copy; the hotel itself must keep its id and Tokyo, which the checks
    // below rely on.
    CalEvent::Data& data = hiddenHotel.edit();
    data.id = "a:hiddenHotel";
    data.title = "Hotel Lisboa";
    data.location = "Lisbon";
    // The hidden stay runs from the 19th at 15:00 to the 22nd, so the 20th, asked for below, would
    // show Lisbon if hidden calendars counted.
    data.start = data.start + 5 * 86'400;
    data.end = data.end + 5 * 86'400;
    data.calendarID = "a:private";
    sources.systemEvents = {declined, hotel, hiddenHotel, event("a:gym", "Gym", clock + 7200, 1800, "a:private")};
    defaults.setStringList("hiddenCalendars", {"a:private"});
    Store& s = make();
    pass();
    EXPECT_EQ(ids(s.visible()), QStringList{"a:hotel"});
    // An answer given here hides the hotel from the visible events at once, without another pass,
    // but leaves it stored and counted.
    s.setAnswered({{"a:hotel", "declined"}});

    EXPECT_EQ(s.events().size(), 4);
    EXPECT_EQ(s.eventCounts(), (QHash<QString, int>{{"a:work", 2}, {"a:private", 2}}));
    EXPECT_TRUE(s.visible().isEmpty());
    EXPECT_TRUE(s.day(clock).isEmpty());
    // The routine learns from every stored event; the itinerary skips hidden calendars and
    // declined invitations but not the answers given here.
    EXPECT_EQ(s.rhythm(), Rhythm(s.events(), {}));
    EXPECT_EQ(s.itinerary().place(trip + 86'400)->name, "Tokyo");
    EXPECT_FALSE(s.itinerary().place(trip + 6 * 86'400));
}

TEST_F(StoreQueriesTest, TheRoutineAndItineraryAreKeptUntilTheirInputsChange)
{
    const Date trip = calendar.date(2026, 3, 14);
    CalEvent hotel = event("a:hotel", "Hotel Okura", trip + 15 * 3600, 3 * 86'400);
    hotel.edit().location = "Tokyo";
    for (int day = 0; day < 4; ++day)
        sources.systemEvents.append(event(QString("a:gym%1").arg(day), "Gym", clock - 7 * 86'400 + day * 86'400));
    Store& s = make();
    pass();
    // The address is compared only before the next pass; after that the routine is asked for
    // afresh.
    const Rhythm* routine = &s.rhythm();
    EXPECT_TRUE(routine->regular().contains("gym"));
    EXPECT_EQ(&s.rhythm(), routine);
    EXPECT_FALSE(s.itinerary().place(trip + 86'400));

    // New events: both are built again.
    sources.systemEvents = {hotel};
    pass();
    EXPECT_FALSE(s.rhythm().regular().contains("gym"));
    EXPECT_EQ(s.itinerary().place(trip + 86'400)->name, "Tokyo");

    // A routine choice rebuilds the routine; a held week, the itinerary.
    s.setRoutineChoices({{"hotel okura", true}});
    EXPECT_TRUE(s.rhythm().isUsual(hotel));
    const Date week = calendar.date(2026, 5, 4);
    CalEvent later = hotel;
    later.edit().id = "a:later";
    later.edit().start = week + 15 * 3600;
    // The end is taken from the start set just above, so the two lines must keep this order.
    later.edit().end = later->start + 2 * 86'400;
    sources.systemEvents.append(later);
    QCoro::waitFor(s.readWeek(week));
    EXPECT_EQ(s.itinerary().place(week + 86'400)->name, "Tokyo");
}

TEST_F(StoreQueriesTest, WeeksTomorrowAndShapes)
{
    const Date monday = calendar.date(2026, 3, 9);
    const Date tomorrow = calendar.date(2026, 3, 11);
    sources.systemEvents = {event("a:late", "Late", tomorrow - 3600, 7200), event("a:early", "Early", tomorrow + 8 * 3600)};
    // "a:work" shows its chosen shape 4. "a:other" has only a saved pen, so 5 decides. "a:private"
    // ends as a dot with 42 chosen, and "a:none", with neither, is a dot too.
    defaults.setValue("calendarShapesChosen", QJsonObject{{"a:work", 4}, {"a:private", 42}});
    defaults.setValue("calendarPens", QJsonObject{{"a:private", 2}, {"a:other", 5}});
    Store& s = make();
    pass();

    EXPECT_EQ(ids(*s.week(monday)), QStringList({"a:late", "a:early"}));
    EXPECT_FALSE(s.week(calendar.date(2026, 3, 30))); // partly outside the window, not held
    // "Late" starts at 23:00 today and runs into tomorrow, so it does not count as tomorrow's
    // first, and once "Early" is gone there is none.
    EXPECT_EQ((*s.tomorrowFirst())->id, "a:early");
    EXPECT_EQ(s.shape("a:work"), CalendarShape::fromRaw(4));
    EXPECT_EQ(s.shape("a:private"), CalendarShape::dot);
    EXPECT_EQ(s.shape("a:other"), CalendarShape::fromRaw(5));
    EXPECT_EQ(s.shape("a:none"), CalendarShape::dot);

    sources.systemEvents.removeLast();
    pass();
    EXPECT_FALSE(s.tomorrowFirst());
}
