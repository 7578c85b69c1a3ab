/*
 * Checks how Fold condenses a range of days: titles that recur are named once as usual, and what
 * remains is listed under its day. Its constructor takes the heading, the events, the range and
 * the rhythm, and the tests then read the usual titles and the days from the result.
 */
#include "reading/fold.h"

#include "events.h"

#include <gtest/gtest.h>

using namespace testing_events;

namespace {

// Writes a day as its number and titles, such as "4:Board,Dentist", so one comparison covers the
// days, the titles and their order. Days that Fold leaves out don't appear.
QStringList listed(const Fold& fold)
{
    QStringList days;
    for (const Fold::Day& day : fold.days) {
        QStringList titles;
        for (const CalEvent& event : day.events)
            titles.append(event->title);
        days.append(QString::number(DayCalendar::current().components(day.date).day) + u':' + titles.join(u','));
    }
    return days;
}

CalEvent repeating(const QString& title, Date start, int length)
{
    return EventBuilder(minutes(title, start, length)).repeating();
}

TEST(Fold, UsualTitlesAreNamedOnceAndNewsIsListedByDay)
{
    QList<CalEvent> events;
    for (int day = 3; day <= 7; ++day)
        events.append(repeating(QStringLiteral("Gym"), at(2025, 3, day, 7), 60));
    // Three days are enough to be named as usual. Piano below repeats on two, which is too few for
    // that, and yet it isn't listed as news either.
    for (int day = 3; day <= 5; ++day)
        events.append(repeating(QStringLiteral("Lunch"), at(2025, 3, day, 12, 30), 45));
    for (int day = 3; day <= 4; ++day)
        events.append(repeating(QStringLiteral("Piano"), at(2025, 3, day, 18), 45));
    // Dentist is added before Board but starts an hour later, so the expected order shows sorting
    // by start within the day.
    events.append(minutes(QStringLiteral("Dentist"), at(2025, 3, 4, 9), 30));
    events.append(minutes(QStringLiteral("Board"), at(2025, 3, 4, 8), 60));

    const Fold fold(QStringLiteral("This week"), events, at(2025, 3, 3), at(2025, 3, 10), Rhythm());
    EXPECT_EQ(fold.title, u"This week");
    EXPECT_EQ(fold.usual, QStringList({"Gym", "Lunch"}));
    EXPECT_EQ(listed(fold), QStringList({"4:Board,Dentist"}));
}

TEST(Fold, WholeDayBlocksDeclinedAndOutOfRangeEventsAreDropped)
{
    CalEvent declined = minutes(QStringLiteral("Declined"), at(2025, 3, 3, 9), 30);
    declined.edit().myResponse = QStringLiteral("declined");
    CalEvent allDay = event(QStringLiteral("All day"), at(2025, 3, 3), at(2025, 3, 4));
    allDay.edit().isAllDay = true;
    // Midnight to 23:59 counts as a whole day, but ending at 23:57 or starting at 00:30 keeps an
    // event. "Day" lasts 24 hours and is dropped. "Before" ends exactly at the range's start, and
    // "At the end" starts exactly at its end; both are outside.
    const QList<CalEvent> events{
        event(QStringLiteral("Block"), at(2025, 3, 3), at(2025, 3, 3, 23, 59)),
        event(QStringLiteral("Nearly"), at(2025, 3, 3), at(2025, 3, 3, 23, 57)),
        event(QStringLiteral("Late start"), at(2025, 3, 3, 0, 30), at(2025, 3, 3, 23, 59)),
        event(QStringLiteral("Day"), at(2025, 3, 4, 9), at(2025, 3, 5, 9)),
        declined,
        allDay,
        minutes(QStringLiteral("Before"), at(2025, 3, 2, 23, 30), 30),
        minutes(QStringLiteral("At the end"), at(2025, 3, 6), 30),
    };
    const Fold fold(QString(), events, at(2025, 3, 3), at(2025, 3, 6), Rhythm());
    EXPECT_EQ(listed(fold), QStringList({"3:Nearly,Late start"}));
}

TEST(Fold, DaysAreCalendarDaysSteppedFromTheStart)
{
    const QList<CalEvent> events{minutes(QStringLiteral("Early"), at(2025, 3, 4, 8), 30),
                                 minutes(QStringLiteral("Late"), at(2025, 3, 4, 20), 30)};
    // The range starts at noon, so steps of 24 hours would put 08:00 on the 4th into the previous
    // day. Both events land on the 4th, whose date keeps the noon of the start.
    const Fold fold(QString(), events, at(2025, 3, 3, 12), at(2025, 3, 6, 12), Rhythm());
    ASSERT_EQ(fold.days.size(), 1);
    EXPECT_EQ(fold.days.first().date, at(2025, 3, 4, 12));
    EXPECT_EQ(fold.days.first().events.size(), 2);
}

TEST(Fold, UsualDaysAreCountedPerCleanedHead)
{
    const Rhythm rhythm({}, {{QStringLiteral("yoga"), true}});
    // The title comes twice as "Yoga" and once as "yoga". No usual title results, while Lunch,
    // spelled alike on three days, was named above. The rhythm entry keeps all three out of the
    // day lists.
    const QList<CalEvent> events{minutes(QStringLiteral("Yoga"), at(2025, 3, 3, 7), 60),
                                 minutes(QStringLiteral("yoga"), at(2025, 3, 4, 7), 60),
                                 minutes(QStringLiteral("Yoga"), at(2025, 3, 5, 7), 60)};
    const Fold fold(QString(), events, at(2025, 3, 3), at(2025, 3, 10), rhythm);
    EXPECT_TRUE(fold.usual.isEmpty());
    EXPECT_TRUE(fold.days.isEmpty());
}

} // namespace
