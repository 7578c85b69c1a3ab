/*
 * Checks the sentences shown after an event is moved, stretched or copied, and the names of the
 * matching actions. One table pairs each finished sentence with the text expected, and one loop
 * compares them, so a new wording case needs just a row. The times are built with the same offsets
 * on both sides, which ties the two columns together.
 */
#include "week/week_note.h"

#include "core/time_text.h"

#include "week_layout/week_fixture.h"

#include <gtest/gtest.h>

using namespace weekfixture;

namespace {

using Kind = WeekDrag::Kind;

// Lasts from 9 to 10 on the first day. With guests, the list holds one other person besides the
// entry marked true.
CalEvent standup(bool repeats = false, bool guests = false)
{
    CalEvent e = timed("s", dayOf(0), 9, 10);
    e.edit().title = QStringLiteral("Standup");
    e.edit().repeats = repeats;
    if (guests)
        e.edit().people = {{QStringLiteral("Ada"), QStringLiteral("ada@example.com"), false, std::nullopt},
                           {QStringLiteral("Me"), QStringLiteral("me@example.com"), true, std::nullopt}};
    return e;
}

TEST(WeekNoteTest, TextsSayWhatChangedForWhomAndHowFar)
{
    // Half past ten is 10.5 × 3600 = 37,800 seconds after the second day's midnight.
    const Date tuesday = dayOf(1) + 10.5 * 3600;
    const QString at = u"Tue "_qs + TimeText::full(tuesday); // the clock in the locale's own spacing
    const QString stretched = TimeText::range(dayOf(0) + 9 * 3600, dayOf(0) + 10.5 * 3600);
    // The move and copy rows build on this text, so a wrong day or clock stops the test here.
    ASSERT_TRUE(at.startsWith(u"Tue 10:30"_qs));
    CalEvent spaced = standup();
    spaced.edit().title = u" Standup\t "_qs;
    struct Row {
        const char* name;
        QString text;
        QString expected;
    };
    // The last argument of changed tells whether later occurrences follow. False on a repeating
    // event adds that the series stayed as it was; an event that does not repeat gets no such
    // remark.
    const Row rows[] = {
        {"move", WeekNote::changed(Kind::move, standup(), tuesday, tuesday + 3600, false),
         u"Moved Standup to "_qs + at + u"."_qs},
        {"move of every later one", WeekNote::changed(Kind::move, standup(true), tuesday, tuesday + 3600, true),
         u"Moved Standup to "_qs + at + u", and every one after it."_qs},
        {"one occurrence stretched",
         WeekNote::changed(Kind::bottom, standup(true), dayOf(0) + 9 * 3600, dayOf(0) + 10.5 * 3600, false),
         u"Standup now "_qs + stretched + u". Only this event changed, not the series."_qs},
        {"guests hear of it", WeekNote::changed(Kind::move, standup(false, true), tuesday, tuesday + 3600, false),
         u"Moved Standup to "_qs + at + u". Guests will get the update."_qs},
        {"copy", WeekNote::copied(standup(), tuesday), u"Copied Standup to "_qs + at + u"."_qs},
        {"a title with spaces at its ends", WeekNote::copied(spaced, tuesday), u"Copied Standup to "_qs + at + u"."_qs},
        {"a stretch of one",
         WeekNote::changed(Kind::bottom, spaced, dayOf(0) + 9 * 3600, dayOf(0) + 10.5 * 3600, false),
         u"Standup now "_qs + stretched + u"."_qs},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.text, row.expected);
    }
    EXPECT_EQ(WeekNote::actionName(Kind::move), u"Move Event"_qs);
    EXPECT_EQ(WeekNote::actionName(Kind::top), u"Change Event Length"_qs);
}

} // namespace
