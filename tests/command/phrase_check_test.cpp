// The fixed cases the developer's phrase check states about the command bar's two readers,
// with `now` Wednesday 30 September 2026 at 10:00. The cases are the check's own table.
#include "command/intent.h"
#include "command/phrase.h"
#include "devmodes/checks/phrase_check.h"

#include "command_moments.h"

#include <gtest/gtest.h>

using namespace command_moments;
using namespace testing_events;

namespace {

// Reads with rolling on and the default calendar, so an hour already gone at 10:00 moves to the
// next day: "0am" gives 10-01 00:00, while "12pm" stays on 09-30.
Phrase read(const QString& text)
{
    return Phrase(text, wednesday(), true);
}

CalEvent sample(const QString& id, const QString& title, Date start, Date end)
{
    return EventBuilder(event(title, start, end, id)).in(QStringLiteral("w"), QStringLiteral("Work")).source(CalEvent::Source::google);
}

} // namespace

TEST(PhraseCheck, RobustnessTextsReadSensibly)
{
    struct Row {
        QString text;
        // The three parts are joined into one string, with "-" where the phrase gives no start or
        // no place.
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
    QStringList texts;
    for (const Row& row : rows)
        texts.append(row.text);
    // Ties this table to the check's own list, order included, so a text added to only one of them
    // fails here.
    EXPECT_EQ(texts, PhraseCheck::robustnessTexts());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text.toStdString());
        const Phrase phrase = read(row.text);
        EXPECT_EQ(phrase.title + " | " + shown(phrase.start) + " | " + phrase.place.value_or("-"), row.reading);
        // A text that begins with lunch or dinner lasts 60 minutes and the rest last 30, so the
        // table needs no column for it.
        EXPECT_EQ(phrase.minutes, 30 + 30 * int(row.text.startsWith("lunch") || row.text.startsWith("dinner")));
        // With no events to act on, none of these texts may be taken as a command.
        EXPECT_FALSE(Intent::read(row.text, wednesday(), {}));
    }
}

TEST(PhraseCheck, EveryCaseOfTheCheckHolds)
{
    EXPECT_EQ(PhraseCheck::now(), wednesday());
    const QList<PhraseCheck::Case> cases = PhraseCheck::cases(wednesday());
    // Without the count, an empty list of cases would skip the loop and pass.
    EXPECT_EQ(cases.size(), 16);
    for (const PhraseCheck::Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const PhraseCheck::Outcome outcome = c.judge();
        EXPECT_TRUE(outcome.passed);
        // A case that passes must carry no line of explanation.
        EXPECT_FALSE(outcome.line);
    }
}

TEST(PhraseCheck, ImpossibleMoveTimesAreMissing)
{
    // Two and three hours after 10:00, so the event runs from 12:00 to 13:00.
    const CalEvent standup = sample("s", "Standup", wednesday() + 7200, wednesday() + 10800);
    // Hour 24 and minute 75 lie outside the clock. The text is still recognised as an intent, but
    // one that reports something missing, not a move to a wrapped time such as 00:00 or 10:15.
    for (const char* text : {"move standup to 24:00", "move standup to 9:75"}) {
        SCOPED_TRACE(text);
        const std::optional<Intent> intent = Intent::read(text, wednesday(), {standup});
        ASSERT_TRUE(intent);
        EXPECT_TRUE(intent->as<Intent::Missing>());
    }
}
