/*
 * Checks how a typed line is read as a command against a list of events. expectRows() passes each
 * text to Intent::read with a fixed now, Wednesday 30 September 2026 at 10:00, and described()
 * flattens the result to one string for comparison. The event lists are built around that moment,
 * which decides what is past and what is upcoming. A result is an intent on a found event,
 * "missing" when a change was recognised but its event or time was not, or "none" when the text
 * isn't taken as a command.
 */
#include "command/intent.h"

#include "command_moments.h"

#include <gtest/gtest.h>

using namespace command_moments;
using namespace testing_events;

namespace {

// This and tomorrow() are pinned to September 30 and October 1, 2026, so the expected strings can
// spell their dates out.
Date today(int hour, int minute = 0)
{
    return wednesday(hour, minute);
}

Date tomorrow(int hour, int minute = 0)
{
    return at(2026, 10, 1, hour, minute);
}

// One line per intent, naming events by id, so a table row states the whole result.
QString described(const std::optional<Intent>& intent)
{
    // No intent differs from Intent::Missing, which has its own form at the end.
    if (!intent)
        return QStringLiteral("none");
    auto ids = [](const QList<CalEvent>& events) {
        QStringList found;
        for (const CalEvent& event : events)
            found.append(event->id);
        return found.join(u',');
    };
    // as() gives a null pointer for another kind, so the branches try one kind after the other. A
    // find shows the query, the answer's id or "-", the further hits in brackets and " back" when
    // it looks back. All four go into one arg() call, so a percent sign in the typed query isn't
    // taken for a placeholder.
    if (const auto* find = intent->as<Intent::Find>())
        return QStringLiteral("find '%1' %2 [%3]%4")
            .arg(find->query, find->answer ? (*find->answer)->id : QStringLiteral("-"), ids(find->more),
                 find->looksBack ? QStringLiteral(" back") : QString());
    if (const auto* move = intent->as<Intent::Move>())
        return QStringLiteral("move %1 %2").arg(move->event->id, shown(move->to));
    if (const auto* resize = intent->as<Intent::Resize>())
        return QStringLiteral("resize %1 %2").arg(resize->event->id).arg(resize->minutes);
    if (const auto* push = intent->as<Intent::Push>()) {
        QStringList moves;
        for (const Intent::PushEntry& entry : push->moves)
            moves.append(entry.event->id + u'>' + shown(entry.to));
        // Each move is written as id>new start, as in o>09-30 16:30.
        return QStringLiteral("push %1 after %2 [%3]").arg(push->by).arg(shown(push->after), moves.join(u','));
    }
    if (const auto* cancel = intent->as<Intent::Cancel>())
        return QStringLiteral("cancel %1").arg(cancel->event->id);
    if (const auto* rename = intent->as<Intent::Rename>())
        return QStringLiteral("rename %1 '%2'").arg(rename->event->id, rename->to);
    // Only Missing is left here. A new kind of intent needs its own branch above, or this would
    // follow a null pointer.
    return QStringLiteral("missing '%1'").arg(intent->as<Intent::Missing>()->text);
}

// The day the tables read against: Wednesday, now at 10:00.
QList<CalEvent> week()
{
    // The two Gyms share a title, one past and one tomorrow, so a search has to choose by time.
    // Offsite lasts all day and Board review is declined; they are here to be passed over.
    return {
        minutes("Daily sync", today(11), 30, "sync"),
        minutes("Standup", today(12), 60, "s"),
        minutes("Lunch", today(13), 60, "lunch"),
        minutes("1:1 with Sam", today(16), 30, "o"),
        minutes("Dinner", today(19), 60, "d"),
        minutes("Gym", tomorrow(7), 60, "gym"),
        minutes("Gym", today(8), 60, "gym-past"),
        minutes("10K run", tomorrow(8), 90, "10k"),
        EventBuilder(minutes("Offsite", today(0), 1440, "offsite")).allDay(),
        EventBuilder(minutes("Board review", today(14), 60, "board")).answered(QStringLiteral("declined")),
    };
}

struct Row {
    const char* name;
    QString text;
    QString expected;
};

void expectRows(const std::vector<Row>& rows, const QList<CalEvent>& events)
{
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The whole result is compared at once, so a wrong event, time or leftover hit fails the
        // row.
        EXPECT_EQ(described(Intent::read(row.text, wednesday(), events)), row.expected);
    }
}

} // namespace

// A bare hour takes the half of the day that suits the event or the command: dinner at 19:00 moved
// "to 8" goes to 20:00, and "after 3" means 15:00. Lengths are in minutes: extending lunch gives
// 60 + 15 = 75, shortening stops at 5, but a length set outright may be 0. Twenty digits don't fit
// a 64-bit integer and give no intent at all.
TEST(Intent, ReadsTheGrammarsCases)
{
    // The push after 15:00 shows the filters together: sync, standup and lunch start too early,
    // Board review is declined and would start too early as well, and tomorrow's events are out of
    // reach. That leaves the 16:00 and 19:00 events, each 30 minutes later.
    expectRows({
        {"one character", "x", "none"},
        {"only spaces", "     ", "none"},
        {"one dotted capital I", "İ", "none"},
        {"a bare 8 moves an evening event to 20:00", "move dinner to 8", "move d 09-30 20:00"},
        {"24:00 is no destination", "move standup to 24:00", "missing 'move standup to 24:00'"},
        {"minute 75 is no destination", "move standup to 9:75", "missing 'move standup to 9:75'"},
        {"a day word alone keeps the time", "move standup to friday", "move s 10-02 12:00"},
        {"a day and a time", "reschedule standup to tomorrow 2pm", "move s 10-01 14:00"},
        {"1:1 with a name", "cancel 1:1 with sam", "cancel o"},
        {"make sets the length as typed", "make daily sync 45 min", "resize sync 45"},
        {"no floor for make", "set daily sync 0 min", "resize sync 0"},
        {"hours for make", "make lunch 2 hours long", "resize lunch 120"},
        {"extend adds", "extend lunch by 15 min", "resize lunch 75"},
        {"shorten stops at 5", "shorten lunch by 999 hours", "resize lunch 5"},
        {"push takes today from 15:00", "push everything after 3 by 30 min", "push 30 after 09-30 15:00 [o>09-30 16:30,d>09-30 19:30]"},
        {"push in hours", "delay the rest from 7pm by 1 h", "push 60 after 09-30 19:00 [d>09-30 20:00]"},
        {"99 is no moment", "push everything after 99 by 5 h", "missing 'push everything after 99 by 5 h'"},
        {"rename keeps the typed case", "rename daily sync to Standup", "rename sync 'Standup'"},
        {"the last to names the title", "rename daily sync to Go To Market", "rename sync 'Market'"},
        {"a clock time is a search word", "cancel standup 3pm", "missing 'cancel standup 3pm'"},
        {"missing keeps the text as typed", "  Cancel Nothing ", "missing '  Cancel Nothing '"},
        {"the is filler", "when is the 10k", "find 'the 10k' 10k []"},
        {"only filler finds nothing", "find the", "find 'the' - []"},
        {"only filler and a day", "find my next friday", "find 'my next friday' - []"},
        {"find alone falls back", "find", "none"},
        {"a bare name finds", "dinner", "find 'dinner' d []"},
        {"a bare unknown name is no change", "zebra", "none"},
        {"a text with a time is a new event", "noon tomorrow", "none"},
        {"a name with a time is a new event", "dinner 8pm", "none"},
        {"all-day events are never named", "cancel offsite", "missing 'cancel offsite'"},
        {"declined events are never named", "move board review to 3", "missing 'move board review to 3'"},
        {"declined events are never found", "find board review", "find 'board review' - []"},
        {"twenty digits", "make lunch 99999999999999999999 min", "none"},
        {"twenty digits pushed", "push everything after 3 by 99999999999999999999 min", "none"},
    }, week());
}

TEST(Intent, TomorrowNarrowsTheHits)
{
    // "tomorrow" picks the Gym at 7:00 on October 1 over the one already past today. As that is a
    // morning event, 8 stays 08:00.
    expectRows({{"a morning gym moves to 8:00", "move gym tomorrow to 8", "move gym 10-01 08:00"}}, week());
    // Today's Gym at 11:00 is still to come and would be the nearest, so only the day word can
    // lead to tomorrow's. That one starts at 18:00, which turns 8 into 20:00.
    QList<CalEvent> evening = {minutes("Gym", today(11), 60, "gym-today"), minutes("Gym", tomorrow(18), 60, "gym")};
    expectRows({{"an evening gym moves to 20:00", "move gym tomorrow to 8", "move gym 10-01 20:00"}}, evening);
}

TEST(Intent, TargetPrefersTheNextThenTheLatest)
{
    // "later" stands before "next" in the list, so the start has to decide and not the position.
    // "next" and "tied" start together, and there the first in the list wins.
    const QList<CalEvent> events = {
        minutes("Review", today(8), 30, "gone"),
        minutes("Review", today(9), 30, "last"),
        minutes("Review", tomorrow(15), 30, "later"),
        minutes("Review", tomorrow(9), 30, "next"),
        minutes("Review", tomorrow(9), 30, "tied"),
    };
    expectRows({{"the earliest upcoming, first on ties", "cancel review", "cancel next"}}, events);
    // The first two both started before 10:00. With nothing upcoming the later of them is taken,
    // the one at 9:00.
    expectRows({{"none upcoming: the latest", "cancel review", "cancel last"}}, events.mid(0, 2));
    // The clock time stays part of the searched name. Three reviews start at 9:00, but none is
    // called "review 9am", so the event is missing.
    expectRows({{"a time narrows to its minute", "cancel review 9am", "missing 'cancel review 9am'"}}, events);
}

TEST(Intent, FindOrdersUpcomingThenTheLastPast)
{
    QList<CalEvent> events;
    // Four upcoming events are one more than a find shows: up1 is the answer, up2 and up3 follow,
    // and up4 is left out before the last past one.
    for (int day : {1, 2, 3, 4})
        events.append(minutes("Sync", at(2026, 10, day, 9), 30, QStringLiteral("up%1").arg(day)));
    events.append(minutes("Sync", at(2026, 9, 28, 9), 30, "past-mon"));
    events.append(minutes("Sync", at(2026, 9, 29, 9), 30, "past-tue"));
    // Ann appears in no title, so "ann" can match these only through the guest. When all hits are
    // past, the latest is the answer; older ones are listed only for a question that looks back.
    events.append(withGuests(minutes("Coffee", at(2026, 9, 20, 9), 30, "ann-old"), 1));
    events.append(withGuests(minutes("Coffee", at(2026, 9, 25, 9), 30, "ann-new"), 1));
    expectRows({
        {"two more upcoming and the last past", "find sync", "find 'sync' up1 [up2,up3,past-tue]"},
        {"looking back", "when did i last have sync?", "find 'sync' past-tue [past-mon] back"},
        {"by an attendee's name", "last time i saw ann", "find 'ann' ann-new [ann-old] back"},
        {"a past answer is not repeated", "find coffee", "find 'coffee' ann-new []"},
    }, events);
}

// A last "to" with nothing behind it doesn't split the text. The one before it does, so "to x to "
// gives the title "x to". Blanks and tabs at the end are dropped.
TEST(Intent, MendedRename)
{
    // Trailing blanks after a last " to " once gave an empty title.
    expectRows({
        {"a trailing to", "rename daily sync to x to ", "rename sync 'x to'"},
        {"a trailing tab", "rename daily sync to Planning\t", "rename sync 'Planning'"},
    }, week());
}

TEST(Intent, Labels)
{
    CalEvent mine = minutes("Sync", today(11), 30, "m");
    CalEvent theirs = withGuests(mine, 1);
    CalEvent hosted = theirs;
    // Changes the copy only; theirs must stay without the mark, or it would no longer read
    // "Decline" below.
    hosted.edit().organizerSelf = true;
    EXPECT_EQ(Intent{Intent::Cancel{mine}}.label(), "Delete");
    EXPECT_EQ(Intent{Intent::Cancel{theirs}}.label(), "Decline");
    EXPECT_EQ(Intent{Intent::Cancel{hosted}}.label(), "Delete");
    // An empty Find or Push will do here, as their labels depend on the kind alone. Cancel is the
    // one checked with several events, because guests and organizer change its word.
    EXPECT_EQ(Intent{Intent::Find{}}.label(), "Find");
    EXPECT_EQ((Intent{Intent::Move{mine, today(12)}}.label()), "Move");
    EXPECT_EQ(Intent{Intent::Push{}}.label(), "Move");
    EXPECT_EQ((Intent{Intent::Resize{mine, 5}}.label()), "Change");
    EXPECT_EQ((Intent{Intent::Rename{mine, "x"}}.label()), "Rename");
    EXPECT_EQ(Intent{Intent::Missing{"x"}}.label(), "Change");
}
