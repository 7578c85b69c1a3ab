/*
 * Follows the widget snapshot from the store's events to the file on disk. The tests set up fake
 * sources and defaults, make the store and run a pass, then look either at widgetItems() or at the
 * JSON the pass left behind. Many move the fixture's clock by hand, since both the choice of items
 * and the age of the file depend on it. The travel tests add a local maps server, and the last
 * test drives WidgetWriter alone, without a store.
 */
#include "store_fixture.h"

#include "core/sky.h"
#include "core/titles.h"
#include "store/widget_writer.h"
#include "support/fake_http_server.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QJsonDocument>

#include <functional>

namespace {

class StoreWidgetTest : public StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        // The coordinate is static state shared by the whole process, so it is cleared before and
        // after each test; a place left over would add a latitude to another test's snapshot.
        Sky::setCoordinate(std::nullopt);
        sources.systemCalendars = {{"work", "Work", "Local"}, {"private", "Private", "Local"}};
    }
    void TearDown() override { Sky::setCoordinate(std::nullopt); }

    static bool written() { return QFileInfo::exists(WidgetSnapshot::filePath()); }

    static QJsonObject file()
    {
        QFile f(WidgetSnapshot::filePath());
        // A file that can't be opened reads as an empty object, just like one without keys. Tests
        // that must tell the two apart assert written() first.
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(f.readAll()).object();
    }

    static QStringList itemIDs(const QList<WidgetSnapshot::Item>& items)
    {
        QStringList list;
        for (const WidgetSnapshot::Item& item : items)
            list.append(item.id);
        return list;
    }

    // A meeting with a guest, organised by someone else: the change watch keeps an eye on it,
    // so passes over unchanged calendars have nothing of their own to save.
    CalEvent meeting(const QString& id, const QString& title, Date start) const
    {
        return EventBuilder(event(id, title, start)).with({"Ann", "ann@example.com", false, "accepted"});
    }
};

} // namespace

TEST_F(StoreWidgetTest, ItemsAreTheVisibleTimedEventsFromAnHourAgoToAWeekAhead)
{
    const Date now = clock;
    const Date seventhDay = calendar.date(2026, 3, 17);
    const Date tomorrow = calendar.date(2026, 3, 11);
    CalEvent allDay = event("a:allday", "Holiday", tomorrow, 86'400);
    allDay.edit().isAllDay = true;
    CalEvent declined = event("a:declined", "Declined", now + 3600);
    declined.edit().myResponse = "declined";
    sources.systemEvents = {
        event("a:ended59", "Ended 59 min ago", now - 7200, 7200 - 59 * 60),
        event("a:ended60", "Ended an hour ago", now - 7200, 3600),
        event("a:lastSecond", "Last second", seventhDay - 1),
        event("a:seventh", "Seventh day", seventhDay),
        allDay,
        event("a:day", "Whole day", now + 3600, 86'400),
        event("a:block", "Block", tomorrow + 86'400, 86'400 - 120),
        event("a:almostBlock", "Almost a block", tomorrow + 2 * 86'400, 86'400 - 121),
        event("a:hidden", "Private", now + 3600, 1800, "a:private"),
        declined,
        event("a:answeredNo", "Answered no", now + 5400),
    };
    defaults.setStringList("hiddenCalendars", {"a:private"});
    Store& s = make();
    pass();
    // The event itself holds no refusal; the answer given in the store after the pass is enough to
    // drop it.
    s.setAnswered({{"a:answeredNo", "declined"}});

    // Items come by start: a:almostBlock begins on 13 March, a:lastSecond just before midnight on
    // 16 March, although the sources list them the other way round.
    EXPECT_EQ(itemIDs(s.widgetItems(now)), QStringList({"a:ended59", "a:almostBlock", "a:lastSecond"}));
    // The time passed in decides, not the fixture's clock: seen from thirty days on, the same
    // events have long ended.
    EXPECT_TRUE(s.widgetItems(now + 30 * 86'400).isEmpty());
}

TEST_F(StoreWidgetTest, ItemsCarryWhatTheWidgetFacesShow)
{
    CalEvent call = event("a:call", "Standup: Q3 [team]", clock + 3600);
    call.edit().conferenceURL = "https://meet.google.com/abc-defg-hij";
    call.edit().people = {{"Me", "me@example.com", true, "accepted"},
                          {"Ann", "ann@example.com", false, "accepted"},
                          {"Bo", "bo@example.com", false, "tentative"}};
    CalEvent link = event("a:link", "Agenda", clock + 7200);
    link.edit().url = "https://example.com/agenda";
    CalEvent lunch = event("a:lunch", "Lunch", clock + 9000, 3600, "a:private");
    lunch.edit().location = "Torstraße 1, 10119 Berlin";
    sources.systemEvents = {call, link, lunch};
    defaults.setValue("calendarShapesChosen", QJsonObject{{"a:private", 3}});
    // Choices are kept under the lower-case title, so this one reaches the event titled "Agenda",
    // which then comes out as both usual and ground.
    defaults.setValue("routineChoices", QJsonObject{{"agenda", true}});
    Store& s = make();
    pass();

    const QList<WidgetSnapshot::Item> items = s.widgetItems(clock);
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0].title, "Standup: Q3 [team]");
    EXPECT_EQ(items[0].start, call->start);
    EXPECT_EQ(items[0].end, call->end);
    EXPECT_EQ(items[0].service, "Google Meet");
    EXPECT_TRUE(items[0].isCall);
    // Three people less the one marked as the user; Bo counts although his answer is only
    // tentative.
    EXPECT_EQ(items[0].others, 2);
    EXPECT_EQ(items[0].head, Titles::clean(call->title).head);
    EXPECT_EQ(items[0].place, std::nullopt);
    EXPECT_EQ(items[0].shape, s.shape("a:work").rawValue());
    EXPECT_EQ(items[0].usual, false);
    EXPECT_EQ(items[0].ground, false);

    // A plain link is not a conference: with only url set, the item names no service and is no
    // call.
    EXPECT_EQ(items[1].service, std::nullopt);
    EXPECT_FALSE(items[1].isCall);
    EXPECT_EQ(items[1].usual, true);
    EXPECT_EQ(items[1].ground, true);

    EXPECT_EQ(items[2].place, "Torstraße 1, 10119 Berlin");
    EXPECT_EQ(items[2].shape, 3);
    EXPECT_EQ(items[2].leaveBy, std::nullopt); // no position known, so no estimate
}

TEST_F(StoreWidgetTest, TheSnapshotIsWrittenWhenItChangesOrIsAnHourOld)
{
    CalEvent holiday = event("a:holiday", "Holiday", calendar.date(2026, 3, 10), 86'400);
    holiday.edit().isAllDay = true;
    sources.systemEvents = {holiday, meeting("a:review", "Review", clock + 3600)};
    Store& s = make();
    pass();
    ASSERT_TRUE(written());
    const Date first = clock;
    EXPECT_EQ(file()["written"].toDouble(), first.unix());
    EXPECT_EQ(file()["allDay"].toArray(), QJsonArray({"Holiday"}));
    EXPECT_FALSE(file().contains("latitude"));

    // The same content within the hour: nothing is written, a new place alone changes nothing.
    QFile::remove(WidgetSnapshot::filePath());
    clock = first + 1800;
    s.writeWidget();
    Sky::setCoordinate(Sky::Coordinate{52.52, 13.40});
    // An age of exactly 3600 seconds is still within the hour; the limit is passed only one second
    // later, at first + 3601.
    clock = first + 3600;
    s.writeWidget();
    EXPECT_FALSE(written());

    // Past the hour it is written again, with the time and place of now.
    clock = first + 3601;
    s.writeWidget();
    ASSERT_TRUE(written());
    EXPECT_EQ(file()["written"].toDouble(), clock.unix());
    EXPECT_EQ(file()["latitude"].toDouble(), 52.52);

    // A changed all-day title is written at once, by the pass that finds it.
    QFile::remove(WidgetSnapshot::filePath());
    clock += 60;
    // Only the all-day title changes, and the snapshot is 60 seconds old, so neither the timed
    // items nor its age can be what causes this write.
    sources.systemEvents[0].edit().title = "Bank holiday";
    pass();
    ASSERT_TRUE(written());
    EXPECT_EQ(file()["allDay"].toArray(), QJsonArray({"Bank holiday"}));
}

TEST_F(StoreWidgetTest, AnEmptyDayStillWritesAnEmptySnapshot)
{
    make();
    pass();
    ASSERT_TRUE(written());
    EXPECT_EQ(file()["items"].toArray(), QJsonArray());
    // Without all-day events the key is left out rather than written as an empty list.
    EXPECT_FALSE(file().contains("allDay"));
}

TEST_F(StoreWidgetTest, APassThatFindsNothingNewWritesNoFileButTheLog)
{
    sources.systemEvents = {meeting("a:review", "Review", clock + 3600),
                            meeting("a:plan", "Planning", clock + 86'400)};
    make();
    pass();
    const QStringList files{Store::diskPath(), Store::watchPath(), WidgetSnapshot::filePath(),
                            dir.filePath("defaults.json")};
    // Each removal must succeed, which proves that the first pass wrote all four files; otherwise
    // their absence after the second pass would mean nothing.
    for (const QString& path : files)
        ASSERT_TRUE(QFile::remove(path)) << path.toStdString();

    // Ninety seconds stay well within the hour after which the snapshot is written whatever it
    // holds.
    clock += 90;
    pass();
    for (const QString& path : files)
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    // One line for each of the two passes: the log grows even when nothing else is saved.
    EXPECT_EQ(logLines().size(), 2);
}

TEST_F(StoreWidgetTest, ARoutineChoiceRewritesTheSnapshot)
{
    sources.systemEvents = {event("a:gym", "Gym", clock + 3600)};
    Store& s = make();
    pass();
    EXPECT_FALSE(file()["items"][0]["usual"].toBool());

    // No pass runs between this call and the check, so the setter itself has to bring the file up
    // to date.
    s.setRoutineChoices({{"gym", true}});
    EXPECT_TRUE(file()["items"][0]["usual"].toBool());
}

namespace {

// A position the test gives and a maps service on 127.0.0.1 that finds every place 22 minutes
// away by car.
class StoreTravelTest : public StoreWidgetTest {
protected:
    FakeHttpServer server{[](const FakeHttpServer::Request& request) {
        // Only the place search is told apart; any other path gets the route, whose 1320 seconds
        // are the 22 minutes.
        if (request.url.path() == u"/search")
            return FakeHttpServer::Response{200, R"([{"lat":"52.39","lon":"13.06","display_name":"Potsdam"}])"};
        return FakeHttpServer::Response{200, R"({"code":"Ok","routes":[{"duration":1320}]})"};
    }};

    void SetUp() override
    {
        StoreWidgetTest::SetUp();
        // Both addresses are set before a test makes its store, so place searches and routes go to
        // the local server.
        defaults.setValue(MapsService::searchKey, server.base());
        defaults.setValue(MapsService::driveKey, server.base());
        position->answer(QGeoCoordinate(52.52, 13.41));
    }

    // Lookups finish through the event loop, so it is turned here until none is in flight or ten
    // seconds have passed. A failed assertion leaves only this helper; the test that called it
    // goes on.
    void settle()
    {
        QDeadlineTimer deadline(10000);
        while (!travel.inFlight().isEmpty() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        ASSERT_TRUE(travel.inFlight().isEmpty());
    }

    CalEvent visit(const QString& id, Date start) const
    {
        return EventBuilder(event(id, "Visit " + id, start)).placed("Schloss Sanssouci, Potsdam");
    }
};

} // namespace

TEST_F(StoreTravelTest, PassesAndTicksKeepTheEstimatesAndTheLeaveTimesCurrent)
{
    // Two hours ahead is looked up by the pass; nine hours ahead only once the clock is closer.
    sources.systemEvents = {visit("a:near", clock + 2 * 3600), visit("a:far", clock + 9 * 3600)};
    Store& s = make();
    pass();
    settle();
    EXPECT_TRUE(travel.estimates().contains("a:near"));
    EXPECT_FALSE(travel.estimates().contains("a:far"));

    // The new leave time is in the snapshot the next pass writes.
    QFile::remove(WidgetSnapshot::filePath());
    clock += 60;
    pass();
    ASSERT_TRUE(written());
    // The leave time is the 22-minute drive plus five minutes before the start: 27 * 60 = 1620
    // seconds.
    const Date leaveNear = sources.systemEvents[0]->start - (22 + 5) * 60;
    EXPECT_EQ(file()["items"][0]["leaveBy"].toDouble(), leaveNear.unix());

    // With the minute added above, the clock has moved 7260 seconds, so a:far is now 25,140
    // seconds away, just under seven hours. advance() must start the lookup by itself, as no pass
    // follows.
    clock += 2 * 3600;
    s.advance();
    settle();
    EXPECT_TRUE(travel.estimates().contains("a:far"));
}

// Each write puts down exactly the snapshot given, whatever the writes before left to reuse: a
// stale form kept for a changed item would show the widget the old one.
TEST(WidgetWriterTest, EachWriteHoldsTheSnapshotGivenOverEarlierWrites)
{
    QFile::remove(WidgetSnapshot::filePath());
    auto item = [](const char* id, const char* title, double start) {
        WidgetSnapshot::Item made;
        made.id = id;
        made.title = title;
        made.start = Date::fromUnix(start);
        made.end = made.start + 1800;
        made.head = QString(title);
        return made;
    };
    WidgetSnapshot snapshot;
    snapshot.written = Date::fromUnix(1000);
    snapshot.items = {item("a:1", "Standup", 2000), item("a:2", "Review", 3000), item("a:3", "Lunch", 4000)};
    struct Step {
        const char* name;
        std::function<void(WidgetSnapshot&)> change;
    };
    // Each step changes the snapshot the step before left, and a single writer takes them all, so
    // whatever it keeps between writes meets every kind of change. A new step has to fit the items
    // as they stand at its place in the list.
    const QList<Step> steps = {
        {"first write", [](WidgetSnapshot&) {}},
        {"an item retitled", [](WidgetSnapshot& s) { s.items[1].title = "Review \"Q2\" \\ Ü"; }},
        {"a leave time given", [](WidgetSnapshot& s) { s.items[0].leaveBy = s.items[0].start - 600; }},
        {"two items swapped", [](WidgetSnapshot& s) { s.items.swapItemsAt(0, 2); }},
        {"an item added", [&](WidgetSnapshot& s) { s.items.append(item("a:4", "Gym", 5000)); }},
        {"an item dropped", [](WidgetSnapshot& s) { s.items.removeAt(1); }},
        {"all-day titles and a place",
         [](WidgetSnapshot& s) {
             s.allDay = QStringList{"Holiday"};
             s.latitude = 52.5;
             s.longitude = 13.4;
         }},
        {"no items", [](WidgetSnapshot& s) { s.items.clear(); }},
    };
    WidgetWriter writer;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change(snapshot);
        // The time moves on with each step, so a file left from the write before is caught by the
        // comparison of written.
        snapshot.written += 60;
        writer.write(snapshot);
        // The snapshot is read back from disk, so the comparison does not rest on anything the
        // writer holds in memory.
        const auto read = WidgetSnapshot::load();
        ASSERT_TRUE(read);
        EXPECT_EQ(read->items, snapshot.items);
        EXPECT_EQ(read->written, snapshot.written);
        EXPECT_EQ(read->allDay, snapshot.allDay);
        EXPECT_EQ(read->latitude, snapshot.latitude);
        EXPECT_EQ(read->longitude, snapshot.longitude);
    }
    QFile::remove(WidgetSnapshot::filePath());
}
