/*
 * Checks how a remembered index of meetings is compared with a fresh list. Changes::seen() picks
 * the meetings worth watching, and Changes::diff() sets them against the new events, giving moves
 * as changes and unexplained absences as suspects. Changes::fold() merges reports that belong
 * together. Look holds the inputs of one comparison, so a test alters just the one it is about,
 * and the clock is a fixed value, which keeps each limit exact.
 */
#include "store/changes.h"

#include "support/event_builder.h"

#include <gtest/gtest.h>

namespace {

const Date now = Date(800'000'000);
const Date later = now + 86'400;
constexpr double hour = 3600;
constexpr double day = 86'400;

// A meeting that passes every filter of Changes::seen(): timed, and with a guest who isn't the
// user. The UID and Google id are built from the id, so meeting("a", ...) carries "a@uid" and
// "a-g", and two meetings share neither unless a test makes them.
CalEvent meeting(const QString& id, const QString& title, Date start, const QString& calendar = "g:work")
{
    CalEvent::Person other;
    other.email = "boss@example.com";
    return EventBuilder(id)
        .titled(title)
        .lasting(start, 1800)
        .in(calendar)
        .google("me@example.com", id + "-g")
        .uid(id + "@uid")
        .with(other);
}

// The index is taken from the earlier list at now when Look is made. Both calendars count as read
// by default, and the old window ends thirty days on.
struct Look {
    SeenIndex old;
    // Keys of the user's own edits. An entry may be an event id, a UID, or the title in lower case
    // with the calendar id after a bar.
    QSet<QString> mine;
    QSet<QString> calendars{"g:work", "g:home"};
    Date oldEnd = now + 30 * day;

    explicit Look(const QList<CalEvent>& before) : old(Changes::seen(before, now)) {}
    Changes::Diff against(const QList<CalEvent>& fresh) const
    {
        return Changes::diff(old, fresh, now, mine, calendars, oldEnd);
    }
};

QStringList suspectIds(const Changes::Diff& diff)
{
    QStringList ids;
    for (const auto& suspect : diff.suspects)
        ids.append(suspect.first);
    return ids;
}

} // namespace

TEST(ChangesTest, WatchesOnlyFutureTimedMeetingsOfOthers)
{
    QList<CalEvent> events;
    events.append(meeting("keep", "Review", later));
    // Each copy starts out as a meeting that would be watched and differs in one property, so that
    // property alone must keep it out.
    auto add = [&](const QString& id, auto change) {
        CalEvent event = meeting(id, "Other", later);
        change(event);
        events.append(event);
    };
    add("allday", [](CalEvent& e) { e.edit().isAllDay = true; });
    add("declined", [](CalEvent& e) { e.edit().myResponse = "declined"; });
    // Starting exactly now already counts as started: only a start after now is watched.
    add("started", [](CalEvent& e) { e.edit().start = now; });
    add("reminder", [](CalEvent& e) { e.edit().isReminder = true; });
    // The one guest becomes the user, which leaves nobody else in the meeting.
    add("alone", [](CalEvent& e) { e.edit().people.first().isSelf = true; });
    add("mine", [](CalEvent& e) { e.edit().organizerSelf = true; });

    const SeenIndex index = Changes::seen(events, now);
    ASSERT_EQ(index.keys(), QList<QString>{"keep"});
    const Seen expected{"Review", "g:work", later, "keep@uid", CalEvent::Source::google,
                        "me@example.com", "keep-g"};
    EXPECT_EQ(index["keep"], expected);
}

TEST(ChangesTest, FindsMovesOfTheSameIdentifierAndOfANewOneWithTheUid)
{
    const CalEvent a = meeting("a", "Budget", later);
    const CalEvent b = meeting("b", "Sync", later + hour);
    Look look({a, b});
    // With nothing remembered, as on a first look, a new meeting is not reported as a change.
    EXPECT_TRUE(Changes::diff({}, {a}, now, {}, look.calendars, look.oldEnd).changes.isEmpty());

    CalEvent aMoved = a;
    aMoved.edit().start = later + day;
    aMoved.edit().title = "Budget review";
    // Both the id and the title differ from b's, so only the shared UID can link the two.
    CalEvent bAgain = meeting("b2", "Sync renamed", later + 2 * day);
    bAgain.edit().iCalUID = "b@uid";
    const auto diff = look.against({aMoved, bAgain});
    ASSERT_EQ(diff.changes.size(), 2);
    // The report carries the new title and start along with the old start, a count of one and the
    // time it was noticed.
    EXPECT_EQ(diff.changes[0], (Change{Change::Kind::moved, "Budget review", "g:work", "a", later + day,
                                       later, 1, now}));
    EXPECT_EQ(diff.changes[1].eventID, "b2");
    EXPECT_EQ(diff.changes[1].start, later + 2 * day);
    EXPECT_TRUE(diff.suspects.isEmpty());
}

TEST(ChangesTest, ShiftLimits)
{
    const CalEvent a = meeting("a", "Budget", later);
    Look look({a});
    struct Case {
        const char* name;
        QString id;
        double shift;
        bool moved;
    };
    // A shift counts from 60 seconds, in either direction. Under a new id it must also stay below
    // 14 days, while the same id has no such limit: the month-long shift even lands a day past the
    // end of the old window and still counts.
    const Case cases[] = {
        {"same id, 59 s", "a", 59, false},         {"same id, 60 s", "a", 60, true},
        {"same id, -60 s", "a", -60, true},        {"same id, a month", "a", 30 * day, true},
        {"new id, 59 s", "n", 59, false},          {"new id, just under 14 days", "n", 14 * day - 1, true},
        {"new id, 14 days", "n", 14 * day, false},
    };
    for (const Case& c : cases) {
        CalEvent fresh = meeting(c.id, "Budget", later + c.shift);
        // Without a UID the "n" rows can match on the title alone.
        fresh.edit().iCalUID.reset();
        EXPECT_EQ(look.against({fresh}).changes.size(), c.moved ? 1 : 0) << c.name;
    }
    // A candidate at or after the end of the old window is no match: the entry is a suspect.
    look.oldEnd = later + day;
    const auto diff = look.against({meeting("n", "Budget", later + day)});
    EXPECT_TRUE(diff.changes.isEmpty());
    EXPECT_EQ(suspectIds(diff), QStringList{"a"});
}

TEST(ChangesTest, VanishedMeetingsAreSuspectsOnlyWhereTheirCalendarWasRead)
{
    const CalEvent work = meeting("w", "Budget", later);
    const CalEvent home = meeting("h", "Plumber", later, "g:home");
    const CalEvent past = meeting("p", "Gone", now + 10);
    Look look({work, home, past});
    look.calendars = {"g:work"};
    // Twenty seconds on, "p" has already started, so its absence says nothing. "h" is missing from
    // a calendar that was not read, which leaves only "w". The later time is why diff() is called
    // directly here.
    const auto diff = Changes::diff(look.old, {}, now + 20, look.mine, look.calendars, look.oldEnd);
    EXPECT_EQ(suspectIds(diff), QStringList{"w"});

    // The same title in the very same minute elsewhere means the meeting still stands.
    look = Look({work, home});
    look.calendars = {"g:work"};
    // The copy differs in letter case, lies 30 seconds off and sits in a calendar outside the set
    // that was read, and it still accounts for the meeting.
    EXPECT_TRUE(look.against({meeting("copy", "BUDGET", later + 30, "a:other")}).suspects.isEmpty());
    // An event that turned all-day counts as gone.
    CalEvent allDay = work;
    allDay.edit().isAllDay = true;
    EXPECT_EQ(suspectIds(look.against({allDay, home})), QStringList{"w"});
}

TEST(ChangesTest, MoreThanFourTitlesGoneAtOnceIsNoNews)
{
    QList<CalEvent> five, six;
    for (int i = 0; i < 5; ++i)
        five.append(meeting(QString("e%1").arg(i), QString("Title %1").arg(i % 4), later + i * hour));
    for (int i = 0; i < 6; ++i)
        six.append(meeting(QString("e%1").arg(i), QString("Title %1").arg(i), later + i * hour));
    EXPECT_EQ(Look(five).against({}).suspects.size(), 5);
    EXPECT_TRUE(Look(six).against({}).suspects.isEmpty());
}

TEST(ChangesTest, OwnEditsAndDeclinesAreNotReported)
{
    const CalEvent a = meeting("a", "Budget", later);
    CalEvent aMoved = a;
    aMoved.edit().start = later + hour;
    // Each form of key alone must silence both a disappearance and a move of the same meeting.
    for (const QString& key : {QString("a"), QString("budget|g:work"), QString("a@uid")}) {
        Look look({a});
        look.mine = {key};
        const auto diff = look.against({});
        EXPECT_TRUE(diff.changes.isEmpty() && diff.suspects.isEmpty()) << key.toStdString();
        EXPECT_TRUE(look.against({aMoved}).changes.isEmpty()) << key.toStdString();
    }
    CalEvent declinedMove = aMoved;
    declinedMove.edit().myResponse = "declined";
    EXPECT_TRUE(Look({a}).against({declinedMove}).changes.isEmpty());

    // A candidate that is the user's own, or declined, is claimed all the same: the next watched
    // entry cannot take it and becomes a suspect.
    const CalEvent b = meeting("b", "Budget", later + 10 * hour);
    Look look({a, b});
    // Two hours from a but eight from b, so a claims it. The move goes unreported because "n" is
    // the user's own, and b is left without a match.
    CalEvent candidate = meeting("n", "Budget", later + 2 * hour);
    candidate.edit().iCalUID.reset();
    look.mine = {"n"};
    const auto diff = look.against({candidate});
    EXPECT_TRUE(diff.changes.isEmpty());
    EXPECT_EQ(suspectIds(diff), QStringList{"b"});
}

TEST(ChangesTest, NearestCandidateWinsUidBeforeTitleOnTies)
{
    const CalEvent a = meeting("a", "Budget", later);
    Look look({a});
    // The two candidates lie one hour either side of the old start, so distance cannot decide and
    // the UID does.
    CalEvent byTitle = meeting("t", "Budget", later + hour);
    byTitle.edit().iCalUID.reset();
    CalEvent byUid = meeting("u", "Renamed", later - hour);
    byUid.edit().iCalUID = "a@uid";
    EXPECT_EQ(look.against({byTitle, byUid}).changes.value(0).eventID, "u");
    CalEvent nearer = byTitle;
    nearer.edit().id = "near";
    // Two minutes away beats an hour, even though this one matches by title only.
    nearer.edit().start = later + 2 * 60;
    EXPECT_EQ(look.against({byTitle, byUid, nearer}).changes.value(0).eventID, "near");
}

TEST(ChangesTest, FoldsASeriesIntoItsEarliestReport)
{
    QList<CalEvent> before, after;
    // Built latest first, so "s0" can be the reported event only if the starts are compared and
    // not the list order.
    for (int i = 2; i >= 0; --i) {
        before.append(meeting(QString("s%1").arg(i), "Standup", later + i * day));
        after.append(meeting(QString("s%1").arg(i), "Standup", later + i * day + hour));
    }
    const auto diff = Look(before).against(after);
    ASSERT_EQ(diff.changes.size(), 1);
    EXPECT_EQ(diff.changes[0].eventID, "s0");
    EXPECT_EQ(diff.changes[0].count, 3);

    auto change = [](const char* title, const char* calendar, Change::Kind kind, double start) {
        return Change{kind, title, calendar, "x", Date(start), Date(0), 1, Date(0)};
    };
    // Reports join when kind, calendar and title agree, letter case aside. The joined one keeps
    // the place of its first member but takes its details from the earliest start: "sync" at 10
    // replaces "Sync" at 30, yet stays ahead of "Lunch".
    const QList<Change> folded = Changes::fold({
        change("Sync", "c1", Change::Kind::moved, 30),
        change("Lunch", "c1", Change::Kind::moved, 5),
        change("sync", "c1", Change::Kind::moved, 10),
        change("Sync", "c1", Change::Kind::cancelled, 1),
        change("Sync", "c2", Change::Kind::moved, 2),
    });
    ASSERT_EQ(folded.size(), 4);
    EXPECT_EQ(folded[0].title, "sync");
    EXPECT_EQ(folded[0].count, 2);
    EXPECT_EQ(folded[1].title, "Lunch");
    EXPECT_EQ(folded[2].kind, Change::Kind::cancelled);
    EXPECT_EQ(folded[3].calendarID, "c2");
}
