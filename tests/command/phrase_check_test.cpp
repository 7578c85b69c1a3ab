// The fixed cases the developer's phrase check states about the command bar's two readers,
// with `now` Wednesday 30 September 2026 at 10:00.
#include "command/intent.h"
#include "command/phrase.h"

#include "command_moments.h"

#include <gtest/gtest.h>

using namespace command_moments;
using namespace testing_events;

namespace {

Phrase read(const QString& text)
{
    return Phrase(text, wednesday(), true);
}

int hourOf(const std::optional<Date>& date)
{
    return date ? DayCalendar::current().components(*date).hour : -1;
}

CalEvent sample(const QString& id, const QString& title, Date start, Date end)
{
    CalEvent made = event(title, start, end, id);
    made.calendarID = QStringLiteral("w");
    made.source = CalEvent::Source::google;
    return made;
}

} // namespace

TEST(PhraseCheck, RobustnessTextsReadSensibly)
{
    struct Row {
        QString text;
        QString reading;   // title | start | place
    } rows[] = {
        {"lunch at tartine frid", "Lunch | - | Tartine Frid"},
        {"lunch at tartine friday", "Lunch | - | Tartine"},
        {"lunch at noon friday", "Lunch at | 10-02 12:00 | -"},
        {"dinner at the wedding", "Dinner | - | The Wedding"},
        {"lunch at sun", "Lunch | - | Sun"},
        {"coffee at sunny's", "Coffee | - | Sunny's"},
        {"at fri", "New event | - | Fri"},
        {"at", "At | - | -"},
        {"@", "@ | - | -"},
        {"with", "With | - | -"},
        {"for 99999999999999999999 hours", "For 99999999999999999999 hours | - | -"},
        {"İstanbul trip at İzmir fri 3pm", "İstanbul trip | 10-02 15:00 | İzmir"},
        {"déjeuner à 13h", "Déjeuner à 13h | - | -"},
        {"meeting 11:75", "Meeting 11:75 | - | -"},
        {"call 24:00", "Call 24:00 | - | -"},
        {"x 25pm", "X 25pm | - | -"},
        {"0am", "New event | 10-01 00:00 | -"},
        {"12am", "New event | 10-01 00:00 | -"},
        {"12pm", "New event | 09-30 12:00 | -"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text.toStdString());
        const Phrase phrase = read(row.text);
        EXPECT_EQ(phrase.title + " | " + shown(phrase.start) + " | " + phrase.place.value_or("-"), row.reading);
        EXPECT_EQ(phrase.minutes, 30 + 30 * int(row.text.startsWith("lunch") || row.text.startsWith("dinner")));
        EXPECT_FALSE(Intent::read(row.text, wednesday(), {}));
    }
}

TEST(PhraseCheck, QuickAddCases)
{
    const DayCalendar calendar = DayCalendar::current();
    const Phrase place = read("lunch at tartine friday");
    EXPECT_EQ(place.place, "Tartine");
    EXPECT_EQ(calendar.weekday(place.day), 6) << "place and day both read";

    const Phrase friends = read("dinner with friends 8pm");
    EXPECT_EQ(calendar.weekday(friends.day), 4);
    EXPECT_EQ(hourOf(friends.start), 20);
    EXPECT_EQ(friends.title, "Dinner with Friends") << "\"friends\" isn't Friday";

    const Phrase monthly = read("monthly review 3pm");
    EXPECT_EQ(calendar.weekday(monthly.day), 4);
    EXPECT_EQ(monthly.title, "Monthly review") << "\"monthly\" isn't Monday";

    EXPECT_EQ(read("wedding rehearsal 5pm").title, "Wedding rehearsal") << "\"wedding\" isn't Wednesday";
    EXPECT_EQ(hourOf(read("dinner at 8").start), 20) << "dinner at 8 is 20:00";
    EXPECT_EQ(hourOf(read("drinks tonight at 9").start), 21) << "tonight at 9 is 21:00";

    const Phrase noon = read("lunch at noon");
    EXPECT_EQ(hourOf(noon.start), 12);
    EXPECT_FALSE(noon.place) << "noon is 12:00, not a place";

    EXPECT_EQ(hourOf(read("dentist oct 12 3pm").start), 15) << "oct 12 3pm reads 15:00";
    EXPECT_FALSE(read("1:1 with sam").start) << "1:1 isn't a time";

    const Phrase gone = read("call mom 9am");
    ASSERT_TRUE(gone.start);
    EXPECT_TRUE(calendar.isSameDay(*gone.start, calendar.addingDays(wednesday(), 1))) << "a time gone today is tomorrow";

    const Phrase weekday = read("wed 9am");
    ASSERT_TRUE(weekday.start);
    EXPECT_GT(*weekday.start - wednesday(), 518400) << "today's weekday, time gone: next week";

    EXPECT_FALSE(read("call 24:00").start) << "24:00 is no time";
}

TEST(PhraseCheck, ChangeCases)
{
    const DayCalendar calendar = DayCalendar::current();
    const CalEvent standup = sample("s", "Standup", wednesday() + 7200, wednesday() + 10800);
    const CalEvent dinner = sample("d", "Dinner", calendar.settingTime(wednesday(), 19, 0),
                                   calendar.settingTime(wednesday(), 20, 0));
    const CalEvent oneOnOne = sample("o", "1:1 with Sam", calendar.settingTime(wednesday(), 16, 0),
                                     calendar.settingTime(wednesday(), 16, 30));

    // Impossible times come back as something, never as a failure.
    for (const char* text : {"move standup to 24:00", "move standup to 9:75"}) {
        const std::optional<Intent> intent = Intent::read(text, wednesday(), {standup});
        ASSERT_TRUE(intent);
        EXPECT_TRUE(intent->as<Intent::Missing>());
    }

    const std::optional<Intent> move = Intent::read("move dinner to 8", wednesday(), {dinner});
    ASSERT_TRUE(move && move->as<Intent::Move>()) << "move dinner to 8 is read";
    EXPECT_EQ(hourOf(move->as<Intent::Move>()->to), 20) << "move dinner to 8 is 20:00";

    const std::optional<Intent> cancel = Intent::read("cancel 1:1 with sam", wednesday(), {oneOnOne});
    ASSERT_TRUE(cancel && cancel->as<Intent::Cancel>()) << "cancel 1:1 finds it";
    EXPECT_EQ(cancel->as<Intent::Cancel>()->event.id, "o") << "cancel 1:1 finds it";
}
