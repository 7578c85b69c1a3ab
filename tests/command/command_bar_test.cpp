/*
 * Tests the rules behind the command bar without any window: placing a phrase in a preset slot,
 * picking the next call, finding a clash with a free alternative, and rewriting a typed time.
 * Phrases are read at a fixed moment, Wednesday 30 September 2026 at 10:00, which is passed in as
 * now. Results are compared as short texts, where "-" stands for no moment.
 */
#include "command/command_bar.h"

#include "base/formats.h"

#include "command_moments.h"

#include <gtest/gtest.h>

using namespace command_moments;
using namespace testing_events;

namespace {

// Two days after the fixed now, so a preset day can be told from both today and "tomorrow".
Date friday(int hour, int minute = 0)
{
    return at(2026, 10, 2, hour, minute);
}

// Minutes from midnight: 540 is 9:00 and 1080 is 18:00.
const CommandBar::WorkHours nineToSix{540, 1080};

} // namespace

TEST(CommandBar, UnderstoodPlacesAPhraseInThePreset)
{
    // The slot fills in what the text leaves out. Its length counts only while its start does:
    // "lunch 1pm" in a slot of 14:00 to 14:45 gets 60 minutes, not 45, whereas "lunch tomorrow"
    // keeps both 14:00 and 45 minutes and changes just the day.
    struct Row {
        const char* name;
        QString text;
        std::optional<CommandBar::Preset> preset;
        QString start;
        int minutes;
    } rows[] = {
        {"the slot's start and length", "lunch", CommandBar::Preset{friday(14), friday(14, 45)}, "10-02 14:00", 45},
        {"at least 15 minutes", "lunch", CommandBar::Preset{friday(14), friday(14, 5)}, "10-02 14:00", 15},
        {"a typed time on the slot's day", "lunch 1pm", CommandBar::Preset{friday(14), friday(14, 45)}, "10-02 13:00", 60},
        {"a typed length", "lunch for 20 min", CommandBar::Preset{friday(14), friday(14, 45)}, "10-02 14:00", 20},
        {"a typed day", "lunch tomorrow", CommandBar::Preset{friday(14), friday(14, 45)}, "10-01 14:00", 45},
        {"no end: an hour", "review", CommandBar::Preset{friday(14), std::nullopt}, "10-02 14:00", 60},
        {"no preset keeps 30", "review 3pm", std::nullopt, "09-30 15:00", 30},
        {"no preset, no time", "review", std::nullopt, "-", 30},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Phrase phrase = CommandBar::understood(row.text, wednesday(), row.preset);
        EXPECT_EQ(shown(phrase.start), row.start);
        EXPECT_EQ(phrase.minutes, row.minutes);
        if (phrase.start) {
            // The phrase holds its day apart from its start, so placing the start in a slot has to
            // move both.
            EXPECT_TRUE(DayCalendar::current().isSameDay(*phrase.start, phrase.day));
        }
    }
    // A phrase that joins a call creates no event, so the slot must not give it a start.
    const Phrase join = CommandBar::understood("join", wednesday(), CommandBar::Preset{friday(14), std::nullopt});
    EXPECT_EQ(join.kind, Phrase::Kind::join);
    EXPECT_FALSE(join.start);
}

TEST(CommandBar, NextCallIsTheEarliestNotEnded)
{
    const CalEvent ended = EventBuilder(minutes("Ended", wednesday(9), 30, "ended")).call();
    const CalEvent running = EventBuilder(minutes("Running", wednesday(9, 55), 30, "running")).call();
    const CalEvent tomorrow = EventBuilder(minutes("Tomorrow", at(2026, 10, 1, 9), 30, "tomorrow")).call();
    // It is under way at 10:00 but has no call, so it must be passed over.
    const CalEvent plain = minutes("Plain", wednesday(9, 50), 30, "plain");
    CalEvent wholeDay = EventBuilder(minutes("Whole day", wednesday(0), 1440, "allday")).call();
    wholeDay.edit().isAllDay = true;
    // Same start as "running" and later in the list: the one listed first wins the tie.
    const CalEvent tied = EventBuilder(minutes("Tied", wednesday(9, 55), 30, "tied")).call();

    EXPECT_EQ((*CommandBar::nextCall({ended, tomorrow, plain, wholeDay, running, tied}, wednesday()))->id, "running");
    // "tomorrow" stands before "plain" here and before "running" above, so the list need not be
    // sorted by start.
    EXPECT_EQ((*CommandBar::nextCall({ended, tomorrow, plain}, wednesday()))->id, "tomorrow");
    EXPECT_FALSE(CommandBar::nextCall({ended, plain, wholeDay}, wednesday()));
}

TEST(CommandBar, ClashFindsTheFirstOverlapAndTheNearestFreeStart)
{
    // "sync" takes the default 30 minutes. With a talk from 11:15 to 12:00, a start at 10:45 ends
    // just as the talk begins and lies 15 minutes away, while 12:00 lies 60 away, so 10:45 wins.
    // With a talk from 17:00 to 18:00, starting at 18:00 would end past the working day, so 16:30
    // is left. With one from 10:15 to 12:00, the earlier gap would need a start by 9:45, before
    // now.
    struct Row {
        const char* name;
        QString text;
        QList<CalEvent> events;
        QString hit;     // "-" for no clash
        QString alt;     // "-" for none
    } rows[] = {
        {"an overlap and the nearest free start", "sync 11am", {minutes("Talk", wednesday(11, 15), 45, "talk")}, "talk", "09-30 10:45"},
        {"touching is no overlap", "sync 11am", {minutes("Talk", wednesday(10, 30), 30, "talk")}, "-", "-"},
        {"equally far: the later start", "sync 11am", {minutes("Talk", wednesday(11), 30, "talk")}, "talk", "09-30 11:30"},
        {"never at or before now", "sync 11am", {minutes("Talk", wednesday(10, 15), 105, "talk")}, "talk", "09-30 12:00"},
        {"ends by the working day's end", "sync 5:30pm", {minutes("Talk", wednesday(17), 60, "talk")}, "talk", "09-30 16:30"},
        {"no free start left", "sync 11am", {minutes("Talk", wednesday(0, 30), 1400, "talk")}, "talk", "-"},
        {"all-day events never overlap", "sync 11am", {[] { CalEvent e = minutes("Off", wednesday(0), 1440, "off"); e.edit().isAllDay = true; return e; }()}, "-", "-"},
        {"an event from an earlier day is no overlap", "sync 11am", {minutes("Trip", at(2026, 9, 29, 20), 24 * 60, "trip")}, "-", "-"},
        {"no time, no clash", "sync", {minutes("Talk", wednesday(11), 30, "talk")}, "-", "-"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Phrase phrase(row.text, wednesday(), true);
        const std::optional<CommandBar::Clash> found = CommandBar::clash(phrase, row.events, wednesday(), nineToSix);
        EXPECT_EQ(found ? found->hit->id : QStringLiteral("-"), row.hit);
        // "-" for the alternative means either no clash or a clash with no free start; the hit
        // column tells the two apart.
        EXPECT_EQ(found ? shown(found->alt) : QStringLiteral("-"), row.alt);
    }
}

TEST(CommandBar, MoveToRewritesTheText)
{
    // Only the time is replaced, or appended with a single blank if none was typed. "standup 9am"
    // read at 10:00 has rolled to tomorrow, but "10:30am" alone would be read as today, so the
    // word "tomorrow" has to be added.
    struct Row {
        const char* name;
        QString text;
        Date to;
        bool preset;
        QString moved;
    } rows[] = {
        {"on the hour", "lunch 1pm", wednesday(15), false, "lunch 3pm"},
        {"with minutes", "lunch 1pm", wednesday(15, 30), false, "lunch 3:30pm"},
        {"no typed time: appended", "lunch ", wednesday(15), true, "lunch 3pm"},
        {"no typed time, no blank", "lunch", wednesday(15), true, "lunch 3pm"},
        // A time rolled to tomorrow once came back as today's.
        {"a rolled time keeps its day", "standup 9am", at(2026, 10, 1, 10, 30), false, "standup 10:30am tomorrow"},
        {"a typed day needs nothing", "standup tomorrow 9am", at(2026, 10, 1, 10, 30), false, "standup tomorrow 10:30am"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Phrase phrase(row.text, wednesday(), true);
        const QString moved = CommandBar::moved(row.text, phrase, row.to, wednesday(), row.preset);
        EXPECT_EQ(moved, row.moved);
        // The rewritten text is read again and must give the very moment that was asked for; the
        // wording alone would not prove that.
        EXPECT_EQ(shown(Phrase(moved, wednesday(), true).start), shown(row.to));
    }
}

// The word once followed the user's locale, which the reader could not read back.
TEST(CommandBar, MoveToWordsAreEnglishInEveryLocale)
{
    for (const char* locale : {"de_DE", "ko_KR", "fr_FR"}) {
        SCOPED_TRACE(locale);
        Formats::setCurrentLocaleName(QString::fromLatin1(locale));
        const Phrase phrase(QStringLiteral("lunch 1pm"), wednesday(), true);
        EXPECT_EQ(CommandBar::moved("lunch 1pm", phrase, wednesday(15, 30), wednesday(), false), "lunch 3:30pm");
    }
    // The locale name is shared by the whole process, so it is cleared for the tests that follow.
    Formats::setCurrentLocaleName(QString());
}
