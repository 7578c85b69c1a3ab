/*
 * Pins the words shown for an intent before it is carried out: day names, suffixes, times before
 * and after a change, notes, buttons and the question about a repeating event. Nothing is stored
 * or displayed; the tests build events around a fixed Wednesday, pass the current moment in and
 * compare the returned text. Whether an event may be changed is decided by a callback that the
 * test supplies. Expected clock times and ranges come from TimeText, so the tests check the
 * phrases around them and not the clock format itself.
 */
#include "command/intent_preview.h"
#include "command/series_question.h"

#include "core/time_text.h"

#include "command_moments.h"

#include <gtest/gtest.h>

using namespace command_moments;
using namespace testing_events;

namespace {

// A blocker returns the reason why an event can't be changed. No value means that nothing stands
// in the way.
const IntentPreview::Blocker movable = [](const CalEvent&) { return std::optional<QString>(); };

} // namespace

// Days are counted by the calendar and not by elapsed hours, so ten minutes across midnight
// already make "Yesterday". Weekday names reach six days either way; at seven the name would be
// today's own, as October 7 is a Wednesday again, so the date is shown instead.
TEST(IntentPreview, DayWords)
{
    struct Row {
        const char* name;
        Date now;
        Date date;
        QString words;
    } rows[] = {
        {"minutes before midnight is yesterday", wednesday(0, 5), at(2026, 9, 29, 23, 55), "Yesterday"},
        {"today", wednesday(), wednesday(23, 59), "Today"},
        {"tomorrow", wednesday(), at(2026, 10, 1, 0, 0), "Tomorrow"},
        {"six days ahead: the weekday", wednesday(), at(2026, 10, 6, 9), "Tuesday"},
        {"seven days ahead: month and day", wednesday(), at(2026, 10, 7, 9), "Oct 7"},
        {"six days back", wednesday(), at(2026, 9, 24, 9), "Last Thursday"},
        {"seven days back", wednesday(), at(2026, 9, 23, 9), "Sep 23"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(IntentPreview::when(row.date, row.now, false), row.words);
        // The last argument only appends the clock time; the day words stay the same.
        EXPECT_EQ(IntentPreview::when(row.date, row.now, true), row.words + " at " + TimeText::full(row.date));
    }
}

TEST(IntentPreview, DayWordsAcrossADaylightSavingNight)
{
    // The zone is passed in, so the result doesn't depend on the machine's own. On March 8, 2026
    // New York skips the hour from 2:00 to 3:00.
    const DayCalendar newYork(QTimeZone("America/New_York"));
    const Date saturdayNight = newYork.date(2026, 3, 7, 23, 30);
    EXPECT_EQ(IntentPreview::when(newYork.date(2026, 3, 8, 3, 0), saturdayNight, false, newYork), "Tomorrow");
    // Because of the skipped hour only 6 days and 22.5 hours pass until then, yet it is the
    // seventh calendar day. Counting in blocks of 24 hours would give six and show a weekday.
    EXPECT_EQ(IntentPreview::when(newYork.date(2026, 3, 14, 23, 0), saturdayNight, false, newYork), "Mar 14");
}

TEST(IntentPreview, SuffixesAndTheAnswerCard)
{
    CalEvent event = placed(minutes("Lunch", wednesday(13), 60, "l"), "Tartine, 600 Guerrero St");
    // Only the part before the first comma is shown. The separator belongs to the suffix, so an
    // event with neither place nor call adds an empty string and no stray dot.
    EXPECT_EQ(IntentPreview::place(event), " · Tartine");
    // Links are remembered per event id, so the event with a call is another event.
    event.edit().id = QStringLiteral("l-call");
    event.edit().conferenceURL = QStringLiteral("https://meet.google.com/abc-defg-hij");
    // The location is still set, so this also shows that a call comes before a place.
    EXPECT_EQ(IntentPreview::place(event), " · Google Meet");
    EXPECT_EQ(IntentPreview::place(minutes("Focus", wednesday(13), 60, "f")), "");

    EXPECT_EQ(IntentPreview::repeatNote(event), "");
    // The note depends on the calendar's source: a change to a Google series touches one event,
    // while a system-calendar series leads to the question tested under SeriesQuestion.
    EXPECT_EQ(IntentPreview::repeatNote(EventBuilder(event).repeating().source(CalEvent::Source::system)), " · repeats");
    EXPECT_EQ(IntentPreview::repeatNote(EventBuilder(event).repeating().source(CalEvent::Source::google)), " · this event only");

    EXPECT_EQ(IntentPreview::answerTitle(event, wednesday()), "Today at " + TimeText::full(event->start) + ", Lunch");
    // Lunch runs from 13:00 to 14:00, and the status follows from where now lies: the range at
    // 10:00, "Happening now" at 13:30, past at 15:00. The flag marks a search that looked back;
    // without it the text adds that nothing is upcoming.
    EXPECT_EQ(IntentPreview::answerStatus(event, false, wednesday()),
              TimeText::range(event->start, event->end) + " · Google Meet");
    EXPECT_EQ(IntentPreview::answerStatus(event, true, wednesday(15)), "Past event");
    EXPECT_EQ(IntentPreview::answerStatus(event, false, wednesday(15)), "Past event, none upcoming");
    EXPECT_EQ(IntentPreview::answerStatus(event, false, wednesday(13, 30)),
              "Happening now, until " + TimeText::full(event->end));
    EXPECT_EQ(IntentPreview::noMatch("the 10k"), "No events match \"the 10k\".");
    EXPECT_EQ(IntentPreview::findHint(true), "Return to show it in the week · Esc to close");
    EXPECT_EQ(IntentPreview::findHint(false), "Esc to close");
}

TEST(IntentPreview, ChangeShowsBeforeAndAfter)
{
    const CalEvent sync = minutes("Sync", wednesday(11), 30, "s");
    // A move keeps the half hour, so 11:00 to 11:30 becomes 15:00 to 15:30. The new day stays
    // empty because the day is the same, and the note because there is no refusal, no guest and no
    // repetition.
    const IntentPreview::Change later = IntentPreview::change(Intent::Move{sync, wednesday(15)}, wednesday(), movable);
    EXPECT_EQ(later.title, "Sync");
    EXPECT_EQ(later.before, TimeText::range(wednesday(11), wednesday(11, 30)));
    EXPECT_EQ(later.after, TimeText::range(wednesday(15), wednesday(15, 30)));
    EXPECT_EQ(later.day, "Today");
    EXPECT_FALSE(later.newDay);
    EXPECT_FALSE(later.note);
    EXPECT_EQ(later.button, "Move");

    const auto nextDay = IntentPreview::change(Intent::Move{sync, at(2026, 10, 1, 9)}, wednesday(), movable);
    // Set only when the event lands on another day.
    EXPECT_EQ(nextDay.newDay, "Tomorrow");

    const auto longer = IntentPreview::change(Intent::Resize{sync, 45}, wednesday(), movable);
    // A resize keeps the start and moves the end: 11:00 plus 45 minutes.
    EXPECT_EQ(longer.after, TimeText::range(wednesday(11), wednesday(11, 45)));
    EXPECT_FALSE(longer.newDay);
    EXPECT_EQ(longer.button, "Change");
}

TEST(IntentPreview, ChangeNotes)
{
    const CalEvent sync = minutes("Sync", wednesday(11), 30, "s");
    // This event qualifies for all the notes at once: it has guests, is hosted by the user and
    // repeats. The first two rows use it to fix which note wins.
    CalEvent hosted = EventBuilder(withGuests(sync, 2)).repeating().source(CalEvent::Source::system);
    hosted.edit().organizerSelf = true;
    const auto refuse = [](const CalEvent&) { return std::optional<QString>("Only the organizer can move Sync."); };
    // Only a refusal blocks; the other notes inform and leave the change possible. In the last row
    // a guest is present but the user isn't the organizer, so no note about guests appears.
    struct Row {
        const char* name;
        CalEvent event;
        IntentPreview::Blocker blocker;
        std::optional<QString> note;
        bool blocked;
    } rows[] = {
        {"a refusal wins and blocks", hosted, refuse, "Only the organizer can move Sync.", true},
        {"guests win over repetition", hosted, movable, "Guests will be notified.", false},
        {"a system-calendar series", EventBuilder(sync).repeating().source(CalEvent::Source::system), movable,
         "It repeats, so you'll choose this one or every one after it.", false},
        {"a Google series", EventBuilder(sync).repeating().source(CalEvent::Source::google), movable,
         "Only this event changes, not the series.", false},
        {"someone else's meeting", withGuests(sync, 1), movable, std::nullopt, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto change = IntentPreview::change(Intent::Move{row.event, wednesday(15)}, wednesday(), row.blocker);
        EXPECT_EQ(change.note, row.note);
        EXPECT_EQ(change.blocked, row.blocked);
    }
}

TEST(IntentPreview, PushListsFourRows)
{
    QList<Intent::PushEntry> moves;
    // Five talks start on the hour from 15:00 to 19:00, with the ids "0" to "4". Dates count in
    // seconds, so 1800 moves each by the 30 minutes that the push names.
    for (int i = 0; i < 5; ++i) {
        const CalEvent event = minutes(QStringLiteral("Talk %1").arg(i), wednesday(15 + i), 30, QString::number(i));
        moves.append({event, event->start + 1800.0});
    }
    // Refuses the second talk only, to show that a blocked event keeps its row and still counts in
    // the heading.
    const auto blockSecond = [](const CalEvent& e) { return e->id == "1" ? std::optional<QString>("no") : std::nullopt; };

    const auto one = IntentPreview::push(Intent::Push{moves.mid(0, 1), 30, wednesday(15)}, movable);
    EXPECT_EQ(one.heading, "Move 1 event after " + TimeText::full(wednesday(15)) + " by " + TimeText::minutes(30));
    const auto four = IntentPreview::push(Intent::Push{moves.mid(0, 4), 30, wednesday(15)}, blockSecond);
    EXPECT_TRUE(four.heading.startsWith("Move 4 events after "));
    // Four is the limit: with four events each has its row and nothing is added, with five the
    // last is only counted.
    EXPECT_EQ(four.rows.size(), 4);
    EXPECT_FALSE(four.more);
    EXPECT_EQ(four.rows[1].to, "can't move");
    EXPECT_TRUE(four.rows[1].blocked);
    EXPECT_EQ(four.rows[0].to, TimeText::full(wednesday(15, 30)));
    const auto five = IntentPreview::push(Intent::Push{moves, 30, wednesday(15)}, movable);
    EXPECT_EQ(five.rows.size(), 4);
    EXPECT_EQ(five.more, "and 1 more");
}

TEST(IntentPreview, CancelAndRename)
{
    const CalEvent mine = minutes("Sync", wednesday(11), 30, "s");
    // No guests, so the event is the user's own and is deleted. With guests and no mark as
    // organizer, as below, the same call words it as declining.
    const auto deleting = IntentPreview::cancel(mine, wednesday());
    EXPECT_EQ(deleting.heading, "Delete Sync");
    EXPECT_EQ(deleting.detail, "Today · " + TimeText::range(mine->start, mine->end));
    EXPECT_EQ(deleting.button, "Delete");

    const CalEvent theirs = EventBuilder(withGuests(mine, 2)).repeating().source(CalEvent::Source::system);
    const auto declining = IntentPreview::cancel(theirs, wednesday());
    EXPECT_EQ(declining.heading, "Decline Sync");
    // The parts come in a fixed order: day, time, repetition, notice. Of the two guests only Ann
    // is named as the one who hears of it.
    EXPECT_EQ(declining.detail, "Today · " + TimeText::range(mine->start, mine->end) + " · repeats · Ann will be notified");
    EXPECT_EQ(declining.button, "Decline");

    const auto renaming = IntentPreview::rename(Intent::Rename{theirs, "Standup"}, wednesday());
    EXPECT_EQ(renaming.from, "Sync");
    EXPECT_EQ(renaming.to, "Standup");
    // A rename mentions the repetition but no notice to guests.
    EXPECT_EQ(renaming.detail, "Today at " + TimeText::full(mine->start) + " · repeats");
    EXPECT_EQ(IntentPreview::missingHeading(), "No matching event.");
    EXPECT_EQ(IntentPreview::missingHint(), "Use the event's name, for example \"move daily sync to 11\".");
    EXPECT_EQ(IntentPreview::confirmHint(), "Return to confirm · Esc to close");
}

TEST(SeriesQuestion, AsksOnlyAboutSystemCalendarSeries)
{
    // The question shows only what stands before the bar, so the sentence below begins with
    // "Standup repeats."
    CalEvent event = minutes("Standup | March 4th", wednesday(11), 30, "s");
    EXPECT_FALSE(SeriesQuestion::asks(event));
    // A repetition never set and one set to false both count as not repeating.
    event.edit().repeats = false;
    EXPECT_FALSE(SeriesQuestion::asks(event));
    EXPECT_FALSE(SeriesQuestion::asks(EventBuilder(event).repeating().source(CalEvent::Source::google)));
    EXPECT_TRUE(SeriesQuestion::asks(EventBuilder(event).repeating().source(CalEvent::Source::system)));

    // The flag chooses between the wording for deleting and for changing; the buttons are checked
    // once, for deleting.
    const auto deleting = SeriesQuestion::wording(event, true);
    EXPECT_EQ(deleting.message, "Delete a repeating event");
    EXPECT_EQ(deleting.informative, "Standup repeats. Delete only this one, or this one and every one after it?");
    EXPECT_EQ(deleting.buttons, QStringList({"Only This Event", "All Future Events", "Cancel"}));
    const auto changing = SeriesQuestion::wording(event, false);
    EXPECT_EQ(changing.message, "Change a repeating event");
    EXPECT_EQ(changing.informative, "Standup repeats. Change only this one, or this one and every one after it?");

    // The answer says whether later events are included, and has a third state for cancelling.
    // Comparing with false demands a held false, while EXPECT_FALSE on the optional demands that
    // it holds nothing.
    EXPECT_EQ(SeriesQuestion::answer(0), false);
    EXPECT_EQ(SeriesQuestion::answer(1), true);
    EXPECT_FALSE(SeriesQuestion::answer(2));
    EXPECT_FALSE(SeriesQuestion::answer(std::nullopt));
}
