/*
 * Checks which next step is chosen for a calendar event at a given moment, and the words on its
 * button. An event is built with the shared helpers and passed through the local wrapper with a
 * time and, where a test needs them, a link, a leave time, given answers or joined calls. The
 * resulting action is then examined by its kind, its fields and its label. The times sit on the
 * edges of each window, so a shift of one second in a rule shows up.
 */
#include "reading/next_action.h"

#include "core/join_engine.h"
#include "core/time_text.h"

#include "events.h"

#include <gtest/gtest.h>

using namespace testing_events;

namespace {

Date start()
{
    return at(2025, 3, 4, 15);
}
const MeetingLink callLink{QUrl(QStringLiteral("https://meet.google.com/abc-defg-hij")), QStringLiteral("Google Meet"), true};
const MeetingLink webLink{QUrl(QStringLiteral("https://example.com/agenda")), QStringLiteral("example.com"), false};

// Puts the rarely used inputs last with empty defaults, so a test names only what it varies. The
// order differs from that of the function it calls, where answers and joined calls come before the
// link and the leave time.
NextAction decide(const CalEvent& event, Date now, std::optional<MeetingLink> link = std::nullopt,
                  std::optional<Date> leaveBy = std::nullopt, const QHash<QString, QString>& answered = {},
                  const QSet<QString>& joined = {})
{
    return NextAction::decide(event, now, answered, joined, link, leaveBy);
}

CalEvent invitation()
{
    return EventBuilder(minutes(QStringLiteral("Kickoff"), start(), 60, QStringLiteral("kickoff")))
        .guests(2)
        .answered(QStringLiteral("needsAction"));
}

TEST(NextAction, AnUnansweredInvitationIsAnsweredUntilTenMinutesBefore)
{
    // Eleven minutes ahead the answer is still asked for. At exactly 600 seconds it gives way, to
    // the call if there is a link and otherwise to nothing.
    EXPECT_TRUE(decide(invitation(), start() - 660).is<NextAction::Answer>());
    EXPECT_TRUE(decide(invitation(), start() - 600, callLink).is<NextAction::Join>());
    EXPECT_TRUE(decide(invitation(), start() - 600).is<NextAction::None>());

    // Two things silence the question while the event itself still says needsAction: the user
    // organises it, or an answer is already noted under the event's id.
    CalEvent mine = invitation();
    mine.edit().organizerSelf = true;
    EXPECT_FALSE(decide(mine, start() - 3600).is<NextAction::Answer>());
    const QHash<QString, QString> answered{{QStringLiteral("kickoff"), QStringLiteral("accepted")}};
    EXPECT_FALSE(decide(invitation(), start() - 3600, std::nullopt, std::nullopt, answered).is<NextAction::Answer>());
}

TEST(NextAction, ACallIsHotFromTenMinutesBeforeUntilItsEndUnlessJoined)
{
    const CalEvent call = minutes(QStringLiteral("Standup"), start(), 30, QStringLiteral("standup"));
    // The hot window includes its first second, 600 before the start, and excludes the end: the
    // call lasts 30 minutes, so at 1800 seconds it is no longer hot. Joining cools it at once and
    // changes the label.
    const struct {
        Date now;
        bool joined;
        bool hot;
        const char* label;
    } cases[] = {
        {start() - 660, false, false, "Join"}, {start() - 600, false, true, "Join"}, {start() + 600, false, true, "Join"},
        {start() + 600, true, false, "Rejoin"}, {start() + 1800, false, false, "Join"},
    };
    for (const auto& c : cases) {
        const QSet<QString> joined = c.joined ? QSet<QString>{QStringLiteral("standup")} : QSet<QString>();
        // The event also has a room, yet the call link must win over the place in each case.
        const NextAction action = decide(placed(call, QStringLiteral("Room 4, Torstraße 1")), c.now, callLink, std::nullopt, {}, joined);
        const auto* join = action.as<NextAction::Join>();
        ASSERT_NE(join, nullptr);
        EXPECT_EQ(join->hot, c.hot);
        EXPECT_EQ(join->joined, c.joined);
        EXPECT_EQ(action.label(), QString::fromUtf8(c.label));
    }
}

TEST(NextAction, APlaceGivesALeaveTimeOrDirectionsBeforeTheStart)
{
    const CalEvent lunch = placed(minutes(QStringLiteral("Lunch"), start(), 60), QStringLiteral("Café Einstein, Berlin"));
    const Date leaveBy = start() - 27 * 60;
    // With the start at 15:00 the leave time is 14:33. The step turns hot 900 seconds earlier, at
    // 14:18, and one second before that it is not.
    const auto leave = decide(lunch, leaveBy - 900, std::nullopt, leaveBy);
    ASSERT_TRUE(leave.as<NextAction::Leave>());
    EXPECT_TRUE(leave.as<NextAction::Leave>()->hot);
    EXPECT_EQ(leave.as<NextAction::Leave>()->place, u"Café Einstein, Berlin");
    EXPECT_EQ(leave.label(), QStringLiteral("Leave by ") + TimeText::full(leaveBy));
    EXPECT_FALSE(decide(lunch, leaveBy - 901, std::nullopt, leaveBy).as<NextAction::Leave>()->hot);
    const auto late = decide(lunch, leaveBy + 1, std::nullopt, leaveBy);
    EXPECT_TRUE(late.as<NextAction::Leave>()->late);
    EXPECT_EQ(late.label(), u"Leave now");

    // Without a leave time, the place alone still offers directions.
    EXPECT_EQ(decide(lunch, start() - 3600), NextAction(NextAction::Directions{QStringLiteral("Café Einstein, Berlin")}));
    EXPECT_EQ(decide(lunch, start() - 3600).label(), u"Directions");
}

TEST(NextAction, OnceStartedAPlaceFallsThroughToDialInLinkOrNothing)
{
    CalEvent lunch = placed(minutes(QStringLiteral("Lunch"), start(), 60), QStringLiteral("Café Einstein, Berlin"));
    EXPECT_TRUE(decide(lunch, start() + 60).is<NextAction::None>());
    EXPECT_EQ(decide(lunch, start() + 60, webLink), NextAction(NextAction::Open{webLink.url}));
    EXPECT_EQ(decide(lunch, start() + 60, webLink).label(), u"Open");
    // A dial-in number outranks the web link passed alongside it.
    lunch.edit().dialIn = QStringLiteral("tel:+4930123456");
    const auto dial = decide(lunch, start() + 60, webLink);
    ASSERT_TRUE(dial.as<NextAction::CallIn>());
    EXPECT_EQ(dial.as<NextAction::CallIn>()->url, QUrl(QStringLiteral("tel:+4930123456")));
    EXPECT_EQ(dial.label(), u"Call in");
    // Text that makes no usable link must not block the choice, which moves on to the web link.
    lunch.edit().dialIn = QStringLiteral("not a :// link");
    EXPECT_TRUE(decide(lunch, start() + 60, webLink).is<NextAction::Open>());
}

TEST(NextAction, LabelsOfTheRest)
{
    EXPECT_EQ(NextAction(NextAction::Answer{}).label(), u"Answer");
    EXPECT_EQ(NextAction().label(), QString());
}

} // namespace
