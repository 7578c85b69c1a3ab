/*
 * Checks what the store keeps between launches: its settings, the events cache and the file of
 * reported changes. Most tests write a setting or file first and then make a store, because the
 * store reads them as it is made; making a second store stands for a restart. Others change the
 * store and look at what reached the settings or the disk. The cache tests also compare reading in
 * parts with reading the whole file, and check that repeated texts share memory.
 */
#include "store_fixture.h"

#include "base/folders.h"
#include "base/private_files.h"
#include "core/json_split.h"
#include "support/file_modes.h"
#include "support/full_disk.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

namespace {

class StoreStateTest : public StoreFixture {
protected:
    const CalEvent::Person ann{QStringLiteral("Ann"), QStringLiteral("ann@example.com"), false,
                               QStringLiteral("accepted")};

    // Saves `saved` in the events cache and reads it back into `read`, equal to what was saved.
    void readBack(const QList<CalEvent>& saved, QList<CalEvent>& read)
    {
        // The result goes out through a parameter because ASSERT macros need a function that
        // returns void. A failed one leaves only this function, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE before they index into the list.
        EventsCache().save(saved, {}, at(10, 8));
        const auto shape = EventsCache::read();
        ASSERT_TRUE(shape);
        ASSERT_EQ(shape->events, saved);
        read = shape->events;
    }
};

// The file is closed, and so flushed, when it goes out of scope; the bytes are on disk before a
// store is made to read them.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

TEST_F(StoreStateTest, FirstLaunchStartsEmpty)
{
    // Without access to the system calendars, and before a pass, the store still lists the Google
    // account it was given.
    sources.access = false;
    sources.addAccount("me@example.com");
    Store& s = make();
    EXPECT_TRUE(s.events().isEmpty());
    EXPECT_TRUE(s.calendars().isEmpty());
    EXPECT_TRUE(s.changes().isEmpty());
    EXPECT_TRUE(s.hidden().isEmpty() && s.needsSignIn().isEmpty() && s.dismissedAt().isEmpty());
    EXPECT_TRUE(s.routineChoices().isEmpty() && s.chosenShapes().isEmpty() && s.calendarInks().isEmpty());
    EXPECT_FALSE(s.hasRead());
    EXPECT_FALSE(s.systemAccess());
    EXPECT_EQ(s.googleAccounts(), QStringList{"me@example.com"});
    EXPECT_EQ(s.now(), clock);
}

TEST_F(StoreStateTest, ReadsItsSettingsStrictly)
{
    const double nowUnix = clock.unix();
    // Dismissals older than a limit between 59 and 61 days are dropped while reading, so "old"
    // must not come back.
    defaults.setValue("dismissedNoticesAt",
                      QJsonObject{{"young", nowUnix - 59 * 86'400}, {"old", nowUnix - 61 * 86'400},
                                  {"kept", nowUnix - 10}});
    // The undated list is merged into the dated one. "kept" is in both and keeps its own time, 10
    // s ago; "legacy" has none and gets the present time.
    defaults.setValue("dismissedNotices", QJsonArray{"kept", "legacy"});
    // One value of the wrong type discards the whole dictionary: "yes" is no bool, so "standup" is
    // lost with it. The 2.5 among the pens does the same to "a:work".
    defaults.setValue("routineChoices", QJsonObject{{"standup", true}, {"lunch", "yes"}});
    defaults.setValue("calendarShapesChosen", QJsonObject{{"a:work", 3}});
    defaults.setValue("calendarPens", QJsonObject{{"a:work", 1}, {"a:home", 2.5}});
    defaults.setValue("hiddenCalendars", QJsonArray{"a:home"});
    defaults.setValue("googleNeedsSignIn", QJsonArray{"me@example.com"});
    Store& s = make();

    // Three remain: "young", "kept" and "legacy".
    EXPECT_EQ(s.dismissedAt().keys().size(), 3);
    EXPECT_EQ(s.dismissedAt().value("young"), Date::fromUnix(nowUnix - 59 * 86'400));
    EXPECT_EQ(s.dismissedAt().value("kept"), Date::fromUnix(nowUnix - 10));
    EXPECT_EQ(s.dismissedAt().value("legacy"), clock);
    EXPECT_TRUE(s.routineChoices().isEmpty());
    EXPECT_EQ(s.chosenShapes().value("a:work"), 3);
    EXPECT_TRUE(s.calendarInks().isEmpty());
    EXPECT_EQ(s.hidden(), QSet<QString>{"a:home"});
    EXPECT_EQ(s.needsSignIn(), QSet<QString>{"me@example.com"});
}

TEST_F(StoreStateTest, ObserversPersistOnEveryAssignment)
{
    Store& s = make();
    QSignalSpy hiddenSpy(&s, &Store::hiddenChanged);
    s.setHidden({"a:b", "a:a"});
    // Setting the same value again still signals, hence the count of two.
    s.setHidden({"a:b", "a:a"});
    EXPECT_EQ(hiddenSpy.count(), 2);
    // A QSet has no fixed order, so the saved list is sorted to come out the same each time.
    EXPECT_EQ(defaults.stringList("hiddenCalendars"), QStringList({"a:a", "a:b"}));

    s.setNeedsSignIn({"x@example.com"});
    EXPECT_EQ(defaults.stringList("googleNeedsSignIn"), QStringList{"x@example.com"});
    s.setRoutineChoices({{"standup", false}});
    EXPECT_EQ(defaults.dictionary("routineChoices")->value("standup"), QJsonValue(false));
    s.setDismissedAt({{"n", Date::fromUnix(1000.5)}});
    // Times are saved as Unix seconds with their fraction.
    EXPECT_EQ(defaults.dictionary("dismissedNoticesAt")->value("n").toDouble(), 1000.5);
}

// Two changes in quick succession must lead to a single pass. The first check falls 750 ms after
// the first change but only 450 ms after the second, and nothing may have started by then.
TEST_F(StoreStateTest, HidingACalendarRefreshesAfterTheDebounce)
{
    Store& s = make();
    s.setHidden({"a:work"});
    EXPECT_EQ(s.passesStarted(), 0);
    QTest::qWait(300);
    s.setHidden({"a:work", "a:home"});
    QTest::qWait(450);
    EXPECT_EQ(s.passesStarted(), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return s.passesDone() == 1; }, 1000));
    // This last wait would catch a second pass started late by the other change.
    QTest::qWait(700);
    EXPECT_EQ(s.passesStarted(), 1);
}

// A session needs an event with a Google account whose address matches exactly: a system event
// gets none, even with an account text set, and "Me@" does not match "me@".
TEST_F(StoreStateTest, AGoogleSessionIsForTheFirstAccountWithTheEventsAddress)
{
    const auto first = sources.addAccount("me@example.com");
    const auto second = sources.addAccount("me@example.com");
    Store& s = make();

    CalEvent system = event("a:1", "Dentist", at(10, 9));
    EXPECT_FALSE(s.googleSession(system));
    system.edit().account = "calendars";
    EXPECT_FALSE(s.googleSession(system));
    EXPECT_FALSE(s.googleSession(googleEvent("e1", "Review", at(10, 9), "work", "Me@example.com")));

    const auto session = s.googleSession(googleEvent("e1", "Review", at(10, 9), "work", "me@example.com"));
    ASSERT_TRUE(session);
    // Both accounts have the same address, so only the request counters can tell which one the
    // session speaks for.
    QCoro::waitFor(session->start("g:work", "e1"));
    EXPECT_EQ(first->startRequests, 1);
    EXPECT_EQ(second->startRequests, 0);
}

TEST_F(StoreStateTest, MarkingDismissedPrunesOnlyPastThreeHundred)
{
    Store& s = make();
    QHash<QString, Date> dismissals;
    // Even numbers, 150 of them, were dismissed 10 days ago and odd ones, 149, were dismissed 40
    // days ago.
    for (int i = 0; i < 299; ++i)
        dismissals.insert(QString::number(i), clock - (i % 2 ? 40 : 10) * 86'400.0);
    s.setDismissedAt(dismissals);
    // This makes exactly 300, which is still allowed, so the old ones stay.
    s.markDismissed("300th");
    EXPECT_EQ(s.dismissedAt().size(), 300);
    s.markDismissed("301st");
    // The 301st passes the limit and the 149 old ones go: 150 recent ones and the two just marked
    // make 152.
    EXPECT_EQ(s.dismissedAt().size(), 152);
    EXPECT_TRUE(s.dismissedAt().contains("301st"));
}

TEST_F(StoreStateTest, EventsCacheRoundTripsPrivately)
{
    sources.systemCalendars = {{"work", "Work", "Local"}};
    sources.systemEvents = {event("a:1", "Review", at(10, 14))};
    make();
    pass();
    EXPECT_EQ(fileMode(Store::diskPath()), privateFileMode);

    // The cache is written when the events change, before the pass publishes its calendars.
    sources.systemEvents.append(event("a:2", "Lunch", at(11, 12)));
    // The first pass saved its events before its calendars were published. This one has a new
    // event, so it saves again, now with those calendars, which the next store is expected to
    // find.
    pass();

    // No pass runs for this store, so what it shows was kept from the one before.
    Store& again = make();
    EXPECT_EQ(ids(again.events()), QStringList({"a:1", "a:2"}));
    ASSERT_EQ(again.calendars().size(), 1);
    EXPECT_EQ(again.calendars()[0].id, "a:work");
    EXPECT_EQ(again.calendarInks().value("a:work"), int(CalendarShape::plain));
}

TEST_F(StoreStateTest, TheEventsCacheReadsRepeatedTextsOnceAndUnchanged)
{
    // Two occurrences of one series, each read apart, repeat all of its texts and attendees.
    const auto standup = [&](const QString& id, Date start) {
        return EventBuilder(event(id, "Standup", start)).with(ann).placed("Room 4").call().repeating().build();
    };
    // "a:3" has another calendar and sits between the repeats, to show that sharing does not hand
    // an event the text of its neighbour.
    const QList<CalEvent> saved{
        EventBuilder(event("a:1", "Review", at(10, 14))).with(ann).answered("accepted").build(),
        EventBuilder(event("a:2", "Lunch", at(11, 12))).with(ann).answered("accepted").build(),
        event("a:3", "Elsewhere", at(12, 9), 1800, "a:home"),
        standup("a:4", at(13, 9)),
        standup("a:5", at(14, 9)),
    };
    QList<CalEvent> read;
    ASSERT_NO_FATAL_FAILURE(readBack(saved, read));
    const CalEvent& first = read[0];
    const CalEvent& second = read[1];
    // Equal addresses mean one shared buffer, which a comparison of the texts could not show.
    // constData() never detaches, so looking does not itself make a copy.
    EXPECT_EQ(first->calendarID.constData(), second->calendarID.constData());
    EXPECT_EQ(first->calendarName.constData(), second->calendarName.constData());
    EXPECT_EQ(first->myResponse->constData(), second->myResponse->constData());
    EXPECT_EQ(first->people[0].email->constData(), second->people[0].email->constData());
    // Sharing goes across fields as well: the attendee's response and the event's own answer are
    // both "accepted" and use one buffer.
    EXPECT_EQ(first->people[0].response->constData(), first->myResponse->constData());
    EXPECT_EQ(read[2]->calendarID, "a:home");
    const CalEvent& monday = read[3];
    const CalEvent& tuesday = read[4];
    EXPECT_EQ(monday->title.constData(), tuesday->title.constData());
    EXPECT_EQ(monday->location->constData(), tuesday->location->constData());
    EXPECT_EQ(monday->conferenceURL->constData(), tuesday->conferenceURL->constData());
    // Here the whole list of attendees is shared, not just the texts inside it.
    EXPECT_TRUE(monday->people.isSharedWith(tuesday->people));
}

// Texts repeated in different parts of the file must end up in one buffer too. Even events are in
// Room 5 and odd ones in Room 4, so the first two events serve as the models for all the others.
TEST_F(StoreStateTest, TheEventsCacheSharesRepeatsAmongThousandsOfEventsDecodedInParts)
{
    QList<CalEvent> saved;
    for (int day = 0; day < 2000; ++day) {
        saved.append(EventBuilder(event(QStringLiteral("a:%1").arg(day), "Standup", at(10, 9) + day * 86400.0))
                         .with(ann)
                         .placed(day % 2 ? "Room 4" : "Room 5")
                         .build());
    }
    QList<CalEvent> read;
    ASSERT_NO_FATAL_FAILURE(readBack(saved, read));
    const CalEvent& first = read[0];
    const CalEvent& second = read[1];
    for (qsizetype index = 0; index < read.size(); ++index) {
        const CalEvent& event = read[index];
        const CalEvent& same = index % 2 ? second : first;
        // ASSERT stops at the first event that differs instead of reporting up to 2000 of them.
        ASSERT_EQ(event->title.constData(), first->title.constData()) << index;
        ASSERT_EQ(event->location->constData(), same->location->constData()) << index;
        ASSERT_TRUE(event->people.isSharedWith(first->people)) << index;
    }
}

// The cache is read completely or not at all. An unknown key does no harm, but a missing "saved",
// a wrong type or one bad event among good ones leaves the store without events.
TEST_F(StoreStateTest, AnUnreadableCacheCountsAsNone)
{
    const QByteArray one = QJsonDocument(event("a:1", "Review", at(10, 14)).toJson()).toJson();
    struct Case {
        const char* name;
        QByteArray file;
        bool reads;
    };
    const Case cases[] = {
        {"whole", "{\"events\":[" + one + "],\"calendars\":[],\"saved\":5,\"more\":1}", true},
        {"no saved", "{\"events\":[" + one + "],\"calendars\":[]}", false},
        {"events not a list", "{\"events\":{},\"calendars\":[],\"saved\":5}", false},
        {"one bad event", "{\"events\":[" + one + ",{\"id\":1}],\"calendars\":[],\"saved\":5}", false},
        {"not JSON", "{\"events\":", false},
    };
    for (const Case& c : cases) {
        // The file has to be in place before make(), which reads it.
        writeFile(Store::diskPath(), c.file);
        EXPECT_EQ(make().events().size(), c.reads ? 1 : 0) << c.name;
    }
}

TEST_F(StoreStateTest, TheFilesReadAheadShowAsTheStoreIsMade)
{
    EventsCache().save({event("a:1", "Review", at(10, 14))}, {}, at(10, 8));
    // The change starts 60 s from now, so it is still open and must not be dropped when read.
    const Change open{Change::Kind::moved, "Sync", "a:work", "e1", clock + 60, clock - 3540, 1, clock - 100};
    const QJsonObject file{{"seen", QJsonObject()}, {"changes", QJsonArray{open.toJson()}}};
    writeFile(Store::watchPath(), QJsonDocument(file).toJson());
    // Both files must be written before this call, and the store is then made from what it read.
    Store::readFilesAhead();

    Store& s = make(Store::FirstRead::ahead);
    EXPECT_EQ(ids(s.events()), QStringList({"a:1"}));
    ASSERT_EQ(s.changes().size(), 1);
    EXPECT_EQ(s.changes()[0].eventID, "e1");
}

// The routine the store starts with is that of the cached events under the saved choices, and
// the views a pass tells of its new events read the routine of those.
TEST_F(StoreStateTest, TheRoutineFollowsTheCachedEventsTheChoicesAndAPass)
{
    QList<CalEvent> cached;
    // Four days of gym at the same hour give the routine something to find; the single standup is
    // there for the saved choice to act on.
    for (int day = 0; day < 4; ++day)
        cached.append(event(QStringLiteral("a:gym%1").arg(day), "Gym", at(9 + day, 7)));
    cached.append(event("a:standup", "Standup", at(10, 9)));
    EventsCache().save(cached, {}, at(10, 8));
    const QHash<QString, bool> choices{{"standup", true}};
    defaults.setValue("routineChoices", QJsonObject{{"standup", true}});
    Store& s = make();
    // No pass has run, so the routine can only come from the cache and the settings written above.
    EXPECT_EQ(s.rhythm(), Rhythm(cached, choices));

    sources.systemEvents = {event("a:1", "Review", at(10, 14))};
    std::optional<Rhythm> told;
    // The routine is asked for inside the signal, as a view would do. If it were still that of the
    // old events at this moment, the comparison below would fail.
    QObject::connect(&s, &Store::eventsChanged, [&] { told = s.rhythm(); });
    // The choices change before the pass, so the routine told of must reflect the new events and
    // the new choices together.
    s.setRoutineChoices({{"review", false}});
    pass();
    ASSERT_TRUE(told);
    EXPECT_EQ(*told, Rhythm(s.events(), {{"review", false}}));
    EXPECT_EQ(s.rhythm(), *told);
}

TEST_F(StoreStateTest, TheEventsCacheReadsInPartsAsItReadsWhole)
{
    // Enough events for several parts, with texts that look like the structure around them.
    QList<CalEvent> many;
    // Brackets, braces, escaped quotes and backslashes inside the titles would mislead a splitter
    // that did not keep track of strings.
    for (int i = 0; i < 700; ++i)
        many.append(event(QStringLiteral("a:%1").arg(i), QStringLiteral("Plan [%1], {a: \"b\"} \\ \"]\" ,é").arg(i),
                          at(10 + i % 5, 9)));
    EventsCache().save(many, {{"work", "Work, [Local]", "Local", CalEvent::Source::system, CalendarShape::square}},
                       at(10, 8));
    QFile saved(Store::diskPath());
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray written = saved.readAll();
    saved.close();
    const QByteArray one = QJsonDocument(many[0].toJson()).toJson(QJsonDocument::Compact);
    QByteArray badLate = written;
    // The id of event 650 becomes a number, which makes that event unreadable far down the list,
    // after many good ones.
    badLate.replace("\"id\":\"a:650\"", "\"id\":650");

    struct Case {
        const char* name;
        QByteArray file;
        // Whether the events are read in parts; other shapes are read whole.
        bool inParts;
        // The number of events expected, or -1 when the file must not be read at all.
        qsizetype events;
    };
    const Case cases[] = {
        {"as written", written, true, 700},
        {"indented", QJsonDocument::fromJson(written).toJson(QJsonDocument::Indented), true, 700},
        {"events last", "{ \"calendars\" : [ ] , \"saved\" : 5 , \"events\" : [ " + one + " , " + one + " ] }", true, 2},
        {"empty list", "{\"events\":[],\"calendars\":[],\"saved\":5}", true, 0},
        {"one bad event in a late part", badLate, true, -1},
        {"events twice", "{\"events\":[" + one + "],\"calendars\":[],\"saved\":5,\"events\":[]}", false, 0},
        {"escaped key", "{\"\\u0065vents\":[" + one + "],\"calendars\":[],\"saved\":5}", false, 1},
        {"a list at the top", "[{\"events\":[],\"calendars\":[],\"saved\":5}]", false, -1},
        {"an unended string", "{\"events\":[{\"id\":\"a]}],\"calendars\":[],\"saved\":5}", false, -1},
        {"more after the object", "{\"events\":[],\"calendars\":[],\"saved\":5}]", false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(Store::diskPath(), c.file);
        EXPECT_EQ(JsonSplit::of(c.file, "events").has_value(), c.inParts);
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(c.file, &error);
        // Reading the whole document sets the standard for the reading in parts. For a list at the
        // top, object() gives an empty object, which has none of the keys needed, so there is no
        // shape.
        const auto whole = error.error == QJsonParseError::NoError ? EventsCache::Shape::fromJson(document.object())
                                                                   : std::nullopt;
        const auto read = EventsCache::read();
        // Both ways must agree on whether the file is readable before their contents are compared.
        ASSERT_EQ(read.has_value(), whole.has_value());
        ASSERT_EQ(read ? read->events.size() : -1, c.events);
        if (read) {
            EXPECT_EQ(read->events, whole->events);
            EXPECT_EQ(read->calendars, whole->calendars);
            EXPECT_EQ(read->saved, whole->saved);
        }
    }
}

TEST_F(StoreStateTest, ItsFilesKeepTheirLastContentsOnAFullDisk)
{
    // The small disk has to stand at the folder before the store writes there; where it cannot be
    // mounted, the test is skipped.
    FullDisk disk(Folders::appSupport());
    if (!disk.mounted())
        GTEST_SKIP() << FullDisk::cannotMount;
    sources.systemCalendars = {{"work", "Work", "Local"}};
    sources.systemEvents = {event("a:1", "Review", at(10, 14))};
    make();
    pass();
    const QStringList paths{Store::diskPath(), Store::watchPath(), WidgetSnapshot::filePath()};
    QList<std::optional<QByteArray>> before;
    for (const QString& path : paths) {
        before.append(PrivateFiles::read(path));
        // Each file must exist by now, or two failed reads would later compare as equal and prove
        // nothing.
        ASSERT_TRUE(before.last()) << path.toStdString();
    }
    disk.fill();
    sources.systemEvents = {event("a:2", "Lunch", at(10, 12))};
    // The pass has a new event to save but no room for it, so all three files must keep their
    // bytes.
    pass();
    for (qsizetype index = 0; index < paths.size(); ++index)
        EXPECT_EQ(PrivateFiles::read(paths[index]), before[index]) << paths[index].toStdString();
    // A restart therefore shows the last event that was saved, not the one that found no room.
    EXPECT_EQ(ids(make().events()), QStringList{"a:1"});
}

TEST_F(StoreStateTest, ChangeFileKeepsOnlyOpenReports)
{
    // Each change starts an hour after its old start; the cases differ in kind, in start and in
    // when they were noticed.
    const auto change = [&](const char* id, Change::Kind kind, Date start, Date noticed) {
        return Change{kind, "Sync", "a:work", id, start, start - 3600, 1, noticed}.toJson();
    };
    const QJsonObject seen{{"e1", Seen{"Sync", "a:work", at(11, 9), {}, {}, {}, {}}.toJson()}};
    // Only the first is open: it starts in 60 s and was noticed 100 s ago. "passed" began 60 s
    // ago, and "stale" is a cancellation noticed 172,800 s, or two days, ago.
    const QJsonArray changes{change("open", Change::Kind::moved, clock + 60, clock - 100),
                             change("passed", Change::Kind::moved, clock - 60, clock - 100),
                             change("stale", Change::Kind::cancelled, clock + 3600, clock - 172'800)};
    writeFile(Store::watchPath(), QJsonDocument(QJsonObject{{"seen", seen}, {"changes", changes}}).toJson());
    Store& s = make();
    ASSERT_EQ(s.changes().size(), 1);
    EXPECT_EQ(s.changes()[0].eventID, "open");

    // A file with an index but no list of changes reads as having none.
    writeFile(Store::watchPath(), QJsonDocument(QJsonObject{{"seen", seen}}).toJson());
    EXPECT_TRUE(make().changes().isEmpty());
}
