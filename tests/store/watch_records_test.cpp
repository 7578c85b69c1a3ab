/*
 * Checks the records by which the change watch remembers events: how a Change is identified,
 * worded and closed, what a Seen entry stores, and how ChangeWatch::File carries both through
 * JSON. Many of the tests send a value to its stored form and back and compare the whole. The last
 * two are about memory: when File::fromJson is also given the events on show, its entries have to
 * share their strings instead of holding copies.
 */
#include "base/day_calendar.h"
#include "base/private_files.h"
#include "store/change.h"
#include "store/change_watch.h"
#include "store/seen.h"

#include <QFile>
#include <QJsonDocument>

#include <functional>

#include <malloc.h>

#include <gtest/gtest.h>

namespace {

// Text that is not valid JSON gives an empty object, which the strict readers refuse too. A bad
// sample must therefore stay well formed, or it no longer tests the rule it is meant for.
QJsonObject parsed(const char* text)
{
    return QJsonDocument::fromJson(text).object();
}

} // namespace

TEST(WatchRecordsTest, ChangeIdentityAndOpenness)
{
    // The id joins kind, event id and start in whole seconds; the fraction is cut, not rounded, so
    // 100.9 gives 100.
    Change moved{Change::Kind::moved, "T", "g:c", "g:abc", Date::fromUnix(100.9), Date(0), 1, Date(0)};
    EXPECT_EQ(moved.id(), "moved-g:abc-100");
    Change cancelled = moved;
    cancelled.kind = Change::Kind::cancelled;
    cancelled.start = cancelled.oldStart = Date::fromUnix(50);
    EXPECT_EQ(cancelled.id(), "cancelled-g:abc-50");

    const Date now(1000);
    // Both limits are met by one second: the start is a second ahead, and the change was noticed
    // 172,799 seconds ago, a second short of two days. The next two copies each move one of these
    // times by that second, and the change is closed.
    Change open{Change::Kind::moved, "T", "c", "e", now + 1, now - 5000, 1, now - 172'799};
    EXPECT_TRUE(open.isOpen(now));
    Change old = open;
    old.noticed = now - 172'800;
    EXPECT_FALSE(old.isOpen(now));
    Change passed = open;
    passed.start = now;
    EXPECT_FALSE(passed.isOpen(now));
    Change cancelledAhead = open;
    cancelledAhead.kind = Change::Kind::cancelled;
    cancelledAhead.start = now - 10; // only the old start counts for a cancellation
    cancelledAhead.oldStart = now + 10;
    EXPECT_TRUE(cancelledAhead.isOpen(now));
}

TEST(WatchRecordsTest, StoredFormsRoundTripAndReadStrictly)
{
    // The times cover zero, a negative value and a fraction, and each is exact in a double, so the
    // round trip can be compared with ==.
    const Change change{Change::Kind::cancelled, "Sync", "a:cal", "a:1", Date(0), Date(-0.5), 4, Date(12.25)};
    const QJsonObject json = change.toJson();
    EXPECT_EQ(json.value("start").toDouble(), 0);
    EXPECT_EQ(json.value("kind").toString(), "cancelled");
    EXPECT_EQ(Change::fromJson(json), change);

    const Seen bare{"Sync", "a:cal", Date(5.5), {}, {}, {}, {}};
    // Fields without a value are left out of the stored form, not written as null; the keys come
    // sorted because QJsonObject keeps them so.
    EXPECT_EQ(bare.toJson().keys(), QStringList({"calendarID", "start", "title"}));
    EXPECT_EQ(Seen::fromJson(bare.toJson()), bare);
    const Seen full{"Sync", "g:cal", Date(5.5), "u", CalEvent::Source::google, "me", "gid"};
    EXPECT_EQ(Seen::fromJson(full.toJson()), full);

    const char* good = R"({"kind":"moved","title":"T","calendarID":"c","eventID":"e","start":1,
                           "oldStart":0,"count":2,"noticed":3,"extra":true})";
    EXPECT_TRUE(Change::fromJson(parsed(good)));
    // Each text breaks one rule: an unknown kind, no noticed time, a count that is not whole, a
    // start given as a string. The whole record is refused rather than filled with a default.
    for (const char* bad : {
             R"({"kind":"shifted","title":"T","calendarID":"c","eventID":"e","start":1,"oldStart":0,"count":2,"noticed":3})",
             R"({"kind":"moved","title":"T","calendarID":"c","eventID":"e","start":1,"oldStart":0,"count":2})",
             R"({"kind":"moved","title":"T","calendarID":"c","eventID":"e","start":1,"oldStart":0,"count":2.5,"noticed":3})",
             R"({"kind":"moved","title":"T","calendarID":"c","eventID":"e","start":"1","oldStart":0,"count":2,"noticed":3})"})
        EXPECT_FALSE(Change::fromJson(parsed(bad))) << bad;
    // A null uid counts as absent, while a uid of another type, as in the last text below, refuses
    // the entry. The two before that one lack a start and name an unknown source.
    EXPECT_TRUE(Seen::fromJson(parsed(R"({"title":"T","calendarID":"c","start":1,"uid":null})")));
    for (const char* bad : {R"({"title":"T","calendarID":"c"})",
                            R"({"title":"T","calendarID":"c","start":1,"source":"outlook"})",
                            R"({"title":"T","calendarID":"c","start":1,"uid":4})"})
        EXPECT_FALSE(Seen::fromJson(parsed(bad))) << bad;
}

TEST(WatchRecordsTest, WordsSayWhenAndWhat)
{
    const DayCalendar berlin = DayCalendar::current();
    const Date now = berlin.date(2026, 3, 10, 9, 0); // a Tuesday
    auto moved = [&](Date start, int count = 1) {
        return Change{Change::Kind::moved, "Budget review", "c", "e", start, now, count, now};
    };
    // The formatted time may have a narrow no-break space (U+202F) before AM or PM; it is turned
    // into a plain space so the expected texts can be typed normally. The text is passed by value,
    // so only the copy changes.
    auto plain = [](QString text) { return text.replace(QChar(0x202F), u' '); };
    EXPECT_EQ(plain(moved(berlin.date(2026, 3, 10, 15, 0)).when(now)), "today at 3:00 PM");
    EXPECT_EQ(plain(moved(berlin.date(2026, 3, 11, 15, 0)).when(now)), "tomorrow at 3:00 PM");
    // Four days ahead the weekday is enough; the next case, ten days ahead, needs the date.
    EXPECT_EQ(plain(moved(berlin.date(2026, 3, 14, 15, 0)).when(now)), "Saturday at 3:00 PM");
    EXPECT_EQ(plain(moved(berlin.date(2026, 3, 20, 15, 0)).when(now)), "Mar 20 at 3:00 PM");
    // A weekday also names a day just past: 8 March is two days before now.
    EXPECT_EQ(plain(moved(berlin.date(2026, 3, 8, 15, 0)).when(now)), "Sunday at 3:00 PM");
    // With more than one occurrence the wording gives the time and the number of days, and
    // "tomorrow" is no longer said.
    EXPECT_EQ(plain(moved(berlin.date(2026, 3, 11, 9, 30), 3).when(now)), "9:30 AM on 3 days");
    EXPECT_EQ(plain(moved(berlin.date(2026, 3, 11, 15, 0)).headline(now)),
              "Moved: Budget review to tomorrow at 3:00 PM.");

    Change cancelled{Change::Kind::cancelled, "Daily sync", "c", "e", berlin.date(2026, 3, 11, 9, 30),
                     berlin.date(2026, 3, 11, 9, 30), 3, now};
    EXPECT_EQ(plain(cancelled.headline(now)), "Cancelled: Daily sync, 9:30 AM on 3 days.");
}

// Each save writes exactly the file it was given, whatever the saves before left to reuse: a
// stale form kept for a changed or dropped entry would bring it back at the next start.
TEST(WatchRecordsTest, EachSaveWritesTheFileGivenOverEarlierSaves)
{
    QFile::remove(ChangeWatch::path());
    ChangeWatch::File file;
    file.seen.insert("a:1", {"Standup", "a:work", Date(1000), QString("uid-1"), CalEvent::Source::system, {}, {}});
    file.seen.insert("g:2", {"Plan", "g:team", Date(2000), {}, CalEvent::Source::google, QString("me@x.org"),
                             QString("2")});
    file.end = Date(9000);
    struct Step {
        const char* name;
        std::function<void(ChangeWatch::File&)> change;
    };
    // The steps build on each other and share one saver, so each save meets what the earlier ones
    // left. The second step changes nothing, which makes the saver put down the same content
    // twice.
    const QList<Step> steps = {
        {"first save", [](ChangeWatch::File&) {}},
        {"the same again", [](ChangeWatch::File&) {}},
        {"an entry renamed",
         [](ChangeWatch::File& f) {
             // The key stays the same while its value changes, so an entry can't be reused on the
             // strength of its key alone.
             f.seen["a:1"] = {"Standup (moved)", "a:work", Date(1000), QString("uid-1"), CalEvent::Source::system, {}, {}};
         }},
        {"an entry dropped", [](ChangeWatch::File& f) { f.seen.remove("g:2"); }},
        {"an entry with quotes, a backslash and umlauts",
         [](ChangeWatch::File& f) { f.seen.insert("a:\"3\\", {"Ärger \"Ü\"", "a:w", Date(5), {}, {}, {}, {}}); }},
        {"a report and no end",
         [](ChangeWatch::File& f) {
             f.changes = {{Change::Kind::cancelled, "Plan", "g:team", "g:2", Date(2000), Date(2000), 1, Date(3000)}};
             // An absent end has to read back as absent, not as some zero time.
             f.end.reset();
         }},
        {"nothing seen", [](ChangeWatch::File& f) { f.seen.clear(); }},
    };
    ChangeWatch::Saver saver;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change(file);
        saver.save(file);
        // The bytes are taken from the file and parsed afresh, so the check covers what the next
        // start would read, not what the saver remembers.
        const auto bytes = PrivateFiles::read(ChangeWatch::path());
        ASSERT_TRUE(bytes);
        const auto read = ChangeWatch::File::fromJson(QJsonDocument::fromJson(*bytes).object());
        ASSERT_TRUE(read);
        EXPECT_EQ(read->seen, file.seen);
        EXPECT_EQ(read->changes, file.changes);
        EXPECT_EQ(read->end, file.end);
    }
    QFile::remove(ChangeWatch::path());
}

TEST(WatchRecordsTest, AnAdoptedIndexSharesTheTextsOfTheEventsShownAndKeepsItsOwn)
{
    ChangeWatch::File file;
    file.seen.insert("a:1", {"Standup", "a:work", Date(1000), QString("uid-1"), CalEvent::Source::system, {}, {}});
    // The stored title differs from the "Plan" shown below, so this entry has to keep its own
    // title and may share only what is equal, such as the calendar id. For a:3 no event is given,
    // and it must still come through whole.
    file.seen.insert("a:2", {"Plan (old)", "a:work", Date(2000), {}, CalEvent::Source::system, {}, {}});
    file.seen.insert("a:3", {"Gone", "a:home", Date(3000), {}, CalEvent::Source::system, {}, {}});
    CalEvent::Data standupData;
    standupData.id = "a:1";
    standupData.title = "Standup";
    standupData.calendarID = "a:work";
    standupData.iCalUID = "uid-1";
    const CalEvent standup(standupData);
    CalEvent::Data planData = standupData;
    planData.id = "a:2";
    planData.title = "Plan";
    // The data is copied from the first event, so its uid has to go: the stored a:2 entry has
    // none.
    planData.iCalUID.reset();
    const CalEvent plan(planData);

    const auto shared = ChangeWatch::File::fromJson(file.toJson(), {standup, plan});
    ASSERT_TRUE(shared);
    ChangeWatch watch;
    watch.adopt(*shared, Date(0));
    const SeenIndex seen = watch.last(Date(0)).seen;
    // Sharing must not change the content: the index still equals the stored one, old title
    // included.
    EXPECT_EQ(seen, file.seen);
    // isSharedWith looks at the buffer, not the characters, so an equal copy would fail here. The
    // strings are checked after adopt() and last(), which therefore have to pass them on without
    // making new ones.
    EXPECT_TRUE(seen.constFind("a:1").key().isSharedWith(standup->id));
    EXPECT_TRUE(seen["a:1"].title().isSharedWith(standup->title));
    EXPECT_TRUE(seen["a:1"].uid()->isSharedWith(*standup->iCalUID));
    EXPECT_TRUE(seen["a:2"].calendarID().isSharedWith(plan->calendarID));
    EXPECT_FALSE(seen["a:2"].title().isSharedWith(plan->title));
}

// The index is read beside the events it watches, thousands of them, and kept as long as they
// are: an entry that still tells what its event shows costs its key and little more.
TEST(WatchRecordsTest, AnIndexReadBesideItsEventsCostsLittleMoreThanItsKeys)
{
    QList<CalEvent> shown;
    ChangeWatch::File file;
    for (int index = 0; index < 2000; ++index) {
        CalEvent::Data data;
        data.id = QStringLiteral("g:event-%1").arg(index);
        data.title = QStringLiteral("Review %1").arg(index);
        data.calendarID = QStringLiteral("g:team");
        data.start = Date(1000 + 60 * index);
        data.source = CalEvent::Source::google;
        data.account = QStringLiteral("me@example.org");
        data.googleEventID = QStringLiteral("event-%1").arg(index);
        shown.append(CalEvent(std::move(data)));
        file.seen.insert(shown.last()->id, Seen(shown.last()));
    }
    // The events and this JSON are built before the first measurement, so their memory does not
    // count towards the index.
    const QJsonObject stored = file.toJson();
    // Signed: a pool thread that ends meanwhile gives its blocks back, and the heap shrinks.
    const auto heap = [] { return qint64(mallinfo2().uordblks); };
    const qint64 before = heap();
    const auto read = ChangeWatch::File::fromJson(stored, shown);
    ASSERT_TRUE(read);
    // The divisor has to match the number of entries made in the loop. At the limit of 96 bytes
    // each, the whole index may add no more than about 192,000 bytes.
    const qint64 perEntry = (heap() - before) / 2000;
    EXPECT_EQ(read->seen, file.seen);
    EXPECT_LT(perEntry, 96) << "an entry of its own holds an event's data, some 400 bytes, and its texts";
}
