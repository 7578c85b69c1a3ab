/*
 * Checks how routines are learned from event titles and how the user's own choices override what
 * was learned. A Rhythm is built from a list of events and a map from routine key to yes or no,
 * then asked about other events. The key is the title in lower case without blanks at its ends,
 * and learning, choices and look-ups all meet through it. The later tests narrow the question to
 * grounds, which must be usual and meet further conditions.
 */
#include "reading/rhythm.h"

#include "events.h"

#include <gtest/gtest.h>

using namespace testing_events;

namespace {

// Offsets are fractional days from the first start, so a case can miss a limit by a single second,
// written as 1/86400 of a day.
QList<CalEvent> series(const QString& title, Date first, const QList<double>& dayOffsets)
{
    QList<CalEvent> made;
    for (double offset : dayOffsets)
        made.append(minutes(title, first + offset * 86400, 60));
    return made;
}

TEST(Rhythm, LearnsTitlesThatComeBackFourTimesWithinFiveWeeks)
{
    const Date monday = at(2025, 3, 3, 7);
    struct Case {
        const char* name;
        QList<double> days;
        bool regular;
    };
    // Four starts must fit in 35 days, the limit included, and any run of four in time order may
    // do it. In the five-day case the first four span 36 days, but days 12 to 40 span only 28, so
    // the title counts.
    const QList<Case> cases{
        {"weekly", {0, 7, 14, 21}, true},
        {"every twelve days", {0, 12, 24, 36}, false},
        {"a later window fits", {0, 12, 24, 36, 40}, true},
        {"exactly 35 days", {0, 10, 20, 35}, true},
        {"35 days and a second", {0, 10, 20, 35.0 + 1.0 / 86400}, false},
        {"three days running", {0, 1, 2}, false},
        {"unsorted input", {21, 0, 14, 7}, true},
    };
    for (const Case& c : cases) {
        const Rhythm rhythm(series(QStringLiteral("Gym"), monday, c.days), {});
        EXPECT_EQ(rhythm.regular().contains(QStringLiteral("gym")), c.regular) << c.name;
    }
}

TEST(Rhythm, AllDayEventsNeverCountButRepeatsAndChoicesDo)
{
    // Four days in a row would be enough for timed events, so only the all-day flag keeps this
    // title out.
    QList<CalEvent> days = series(QStringLiteral("Office"), at(2025, 3, 3), {0, 1, 2, 3});
    for (CalEvent& day : days)
        day.edit().isAllDay = true;
    EXPECT_TRUE(Rhythm(days, {}).regular().isEmpty());

    CalEvent oneOff = minutes(QStringLiteral("Dentist"), at(2025, 3, 3, 9), 30);
    CalEvent repeating = minutes(QStringLiteral("Standup"), at(2025, 3, 3, 9), 15);
    repeating.edit().repeats = true;
    // Each choice contradicts what the events alone would say: the one-off becomes usual, while
    // the learned title and the repeating event stop being so.
    const Rhythm learned(series(QStringLiteral("Gym"), at(2025, 3, 3, 7), {0, 7, 14, 21}),
                         {{QStringLiteral("dentist"), true}, {QStringLiteral("gym"), false}, {QStringLiteral("standup"), false}});
    EXPECT_TRUE(learned.isUsual(oneOff));
    EXPECT_FALSE(learned.isUsual(minutes(QStringLiteral("Gym"), at(2025, 4, 1, 7), 60)));
    EXPECT_FALSE(learned.isUsual(repeating));
    // With no choice made, the repeat flag is enough without any history.
    EXPECT_TRUE(Rhythm({}, {}).isUsual(repeating));
    EXPECT_TRUE(learned.isChosen(oneOff));
    EXPECT_FALSE(Rhythm({}, {}).isChosen(oneOff));
}

TEST(Rhythm, TheRoutineKeyIgnoresCaseAndBlanksAtTheEnds)
{
    // Neither spelling comes four times by itself. Only when both fall under one key do the four
    // starts, 21 days from first to last, make a routine.
    QList<CalEvent> mixed = series(QStringLiteral("GYM "), at(2025, 3, 3, 7), {0, 7});
    mixed += series(QStringLiteral("\tgym"), at(2025, 3, 3, 7), {14, 21});
    const Rhythm rhythm(mixed, {});
    EXPECT_TRUE(rhythm.isUsual(minutes(QStringLiteral("Gym"), at(2025, 5, 1, 7), 60)));
    EXPECT_EQ(Rhythm::key(minutes(QStringLiteral(" Team Sync\n"), at(2025, 3, 3), 30)), u"team sync");
}

TEST(Rhythm, AGroundIsAUsualBlockAloneOfHalfAnHourAtNoPlace)
{
    // Usual by choice and not by history, so the cases below can vary one other condition at a
    // time.
    const Rhythm rhythm({}, {{QStringLiteral("gym"), true}});
    const CalEvent gym = minutes(QStringLiteral("Gym"), at(2025, 3, 3, 7), 30);
    EXPECT_TRUE(rhythm.isGround(gym));

    CalEvent allDay = gym;
    allDay.edit().isAllDay = true;
    CalEvent selfOnly = gym;
    CalEvent::Person me;
    me.isSelf = true;
    selfOnly.edit().people.append(me);
    // The plain 30-minute block passes, and 1799 seconds is one too few. A call link in the
    // location is no place to go, and the user's own entry among the attendees is no company. The
    // lunch is long enough, so its title alone rules it out.
    const struct {
        const char* name;
        CalEvent event;
        bool ground;
    } cases[] = {
        {"with another attendee", withGuests(gym, 1), false},
        {"only the user attends", selfOnly, true},
        {"at a street address", placed(gym, QStringLiteral("Torstraße 1, Berlin")), false},
        {"at a call link", placed(gym, QStringLiteral("https://zoom.us/j/123")), true},
        {"all day", allDay, false},
        {"29:59 long", event(QStringLiteral("Gym"), gym->start, gym->start + 1799), false},
        {"not usual", minutes(QStringLiteral("Lunch"), gym->start, 60), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rhythm.isGround(c.event), c.ground) << c.name;
}

TEST(Rhythm, ChoicesFindTitlesByTheirKeyWhateverTheirLettersBlanksOrLength)
{
    // Each title is written two ways that make one routine key; a choice made under the first
    // holds for the second.
    const QString long128 = QString(128, u'a');
    const QList<std::pair<QString, QString>> cases{
        {QStringLiteral("Gym"), QStringLiteral("  gYM\t")},
        {QStringLiteral("Stand-up 9:00"), QStringLiteral("\v\fSTAND-UP 9:00\r\n")},
        {QStringLiteral("Été à l'école"), QStringLiteral(" ÉTÉ À L'ÉCOLE ")},
        {QStringLiteral("İzmir call"), QStringLiteral("i̇zmir CALL")},
        {QStringLiteral("Gym\u00a0"), QStringLiteral("gym")},
        {long128, QStringLiteral(" ") + long128.toUpper() + QStringLiteral(" ")},
        {long128 + QStringLiteral("b"), long128.toUpper() + QStringLiteral("B")},
        {QStringLiteral("   "), QString()},
    };
    for (const auto& [first, second] : cases) {
        const CalEvent chosen = minutes(first, at(2025, 3, 3, 9), 30);
        const CalEvent same = minutes(second, at(2025, 3, 4, 9), 30);
        // Settles first that the keys agree, so a failure further down points to the look-up of
        // the choice and not to the key.
        ASSERT_EQ(Rhythm::key(chosen), Rhythm::key(same)) << qPrintable(first);
        const Rhythm rhythm({}, {{Rhythm::key(chosen), true}});
        EXPECT_TRUE(rhythm.isChosen(same)) << qPrintable(first);
        EXPECT_TRUE(rhythm.isUsual(same)) << qPrintable(first);
        // One extra letter makes another key. A look-up that compared only the beginning would
        // fail here.
        const CalEvent other = minutes(first + QStringLiteral("x"), at(2025, 3, 4, 9), 30);
        EXPECT_FALSE(rhythm.isChosen(other)) << qPrintable(first);
    }
}

} // namespace
