/*
 * Checks how a link to join is found in an event and how it is opened. Text is searched by a list
 * of service rules, after redirect wrappers and HTML have been removed, and plain web links are a
 * fallback from certain fields only. A link found may then be turned into an address for a native
 * app before it goes to the desktop. Results are remembered in a cache shared by the whole
 * process, so the fixture clears it around each test, and tests that look up several events give
 * them different ids.
 */
#include "core/join_engine.h"
#include "platform/desktop/desktop_opener.h"
#include "support/event_builder.h"
#include "support/fake_desktop.h"

#include <gtest/gtest.h>

namespace {

// The title holds no link, so anything found comes from the fields a test sets.
CalEvent eventWith(const QString& id)
{
    return EventBuilder(id).titled(QStringLiteral("Sync"));
}

// Clears on both sides: before, against results left by other tests, and after, so that none are
// passed on.
class JoinEngineTest : public ::testing::Test {
protected:
    void SetUp() override { JoinEngine::clearCache(); }
    void TearDown() override { JoinEngine::clearCache(); }
};

// These replace the question whether an app is installed, so the results don't depend on the
// machine.
const JoinEngine::AppCheck everyApp = [](const QString&) { return true; };
const JoinEngine::AppCheck noApp = [](const QString&) { return false; };

} // namespace

TEST_F(JoinEngineTest, EveryServiceIsRecognised)
{
    // Thirty examples for 28 services, with Google Meet and Zoom each shown in two forms.
    const QList<std::pair<QString, QString>> examples{
        {"Google Meet", "https://meet.google.com/abc-defg-hij"},
        {"Google Meet", "https://meet.google.com/lookup/abcdef"},
        {"Zoom", "https://us02web.zoom.us/j/123456789?pwd=abc"},
        {"Zoom", "https://acme.zoom.us"},
        {"Microsoft Teams", "https://teams.microsoft.com/l/meetup-join/19%3ameeting_x%40thread.v2/0"},
        {"Webex", "https://acme.webex.com/meet/jane"},
        {"FaceTime", "https://facetime.apple.com/join#v=1&p=abc"},
        {"Slack huddle", "https://app.slack.com/huddle/T123/C456"},
        {"Whereby", "https://whereby.com/team-room"},
        {"Jitsi", "https://meet.jit.si/TeamStandup"},
        {"GoTo", "https://global.gotomeeting.com/join/123456789"},
        {"Chime", "https://chime.aws/1234567890"},
        {"RingCentral", "https://v.ringcentral.com/join/123456"},
        {"BlueJeans", "https://bluejeans.com/123456789"},
        {"8x8", "https://8x8.vc/acme/standup"},
        {"Discord", "https://discord.gg/abcdef"},
        {"Tuple", "https://tuple.app/c/abcdef"},
        {"Riverside", "https://riverside.fm/studio/show"},
        {"Around", "https://meet.around.co/r/abc"},
        {"Proton Meet", "https://meet.proton.me/join/abc"},
        {"Cal Video", "https://app.cal.com/video/abc"},
        {"Pop", "https://pop.com/j/123-456"},
        {"Skype", "https://join.skype.com/abcdef"},
        {"Lifesize", "https://call.lifesizecloud.com/123456"},
        {"Zoho Meeting", "https://meeting.zoho.eu/abc"},
        {"Gather", "https://app.gather.town/app/abc/office"},
        {"Livestorm", "https://app.livestorm.co/p/abc/live"},
        {"Luma", "https://lu.ma/join/abc"},
        {"Workplace", "https://acme.workplace.com/groupcall/abc"},
        {"Vowel", "https://acme.vowel.com/#/g/abc"},
    };
    // Fails when a rule is added or dropped, a reminder to bring the examples up to date.
    EXPECT_EQ(JoinEngine::compiled().size(), 30);
    for (const auto& [service, url] : examples) {
        // The words around the link show that the match ends at the blank and takes nothing from
        // the sentence.
        const auto call = JoinEngine::bestCall(QStringLiteral("Join here: ") + url + QStringLiteral(" now"));
        ASSERT_TRUE(call.has_value()) << url.toStdString();
        EXPECT_EQ(call->service, service) << url.toStdString();
        EXPECT_EQ(call->url, QUrl(url)) << url.toStdString();
        EXPECT_TRUE(call->isCall);
    }
}

TEST_F(JoinEngineTest, LooksLikeButIsNotACall)
{
    // Each text comes close to a rule but misses one part: http in place of https for FaceTime, a
    // Meet code grouped 2-2-2 and not 3-4-3, or the right host with a path that isn't a call.
    for (const char* text : {"http://facetime.apple.com/join", "https://meet.google.com/ab-cd-ef",
                             "https://app.slack.com/client/T1", "https://zoom.us/pricing", "https://tuple.app/pricing"})
        EXPECT_FALSE(JoinEngine::bestCall(QString::fromUtf8(text)).has_value()) << text;
}

TEST_F(JoinEngineTest, RuleOrderThenLengthDecide)
{
    // Zoom comes first in the text, but the rule for Meet ranks higher, so position doesn't
    // decide.
    const auto meet = JoinEngine::bestCall(QStringLiteral(
        "Zoom https://zoom.us/j/111 or Meet https://meet.google.com/abc-defg-hij"));
    ASSERT_TRUE(meet);
    EXPECT_EQ(meet->service, QStringLiteral("Google Meet"));

    // Within one service the longer link wins, here the one with the full number, although it
    // comes second.
    const auto longer = JoinEngine::bestCall(QStringLiteral("https://zoom.us/j/1 and https://zoom.us/j/123456"));
    ASSERT_TRUE(longer);
    EXPECT_EQ(longer->url, QUrl(QStringLiteral("https://zoom.us/j/123456")));

    // The closing bracket and full stop belong to the sentence and must not end up in the address.
    const auto trimmed = JoinEngine::bestCall(QStringLiteral("(see https://zoom.us/j/42)."));
    ASSERT_TRUE(trimmed);
    EXPECT_EQ(trimmed->url, QUrl(QStringLiteral("https://zoom.us/j/42")));
}

TEST_F(JoinEngineTest, LocationIsSearchedBeforeNotes)
{
    CalEvent event = eventWith(QStringLiteral("e1"));
    event.edit().location = QStringLiteral("https://zoom.us/j/987654321");
    // In a single text Meet would win over Zoom. Zoom is expected here because a call in the
    // location ends the search before the notes are looked at.
    event.edit().notes = QStringLiteral("Backup: https://meet.google.com/abc-defg-hij");
    const auto found = JoinEngine::link(event);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->service, QStringLiteral("Zoom"));
}

TEST_F(JoinEngineTest, WrappedAndMarkedUpLinksAreFound)
{
    CalEvent event = eventWith(QStringLiteral("e2"));
    // The link sits in an attribute, wrapped by a redirector, with its target percent-encoded and
    // its separators written as entities. All three layers must come off before a rule can match.
    event.edit().notes = QStringLiteral(
        "<p>Join <a class=\"x\" href=\"https://eur01.safelinks.protection.outlook.com/?url=https%3A%2F%2Fzoom.us%2Fj%2F555"
        "%3Fpwd%3Dxyz&amp;data=05&amp;sdata=abc\">the meeting</a><br>Thanks</p>");
    const auto found = JoinEngine::link(event);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->service, QStringLiteral("Zoom"));
    // The redirector's own query items go with it: only the target is left.
    EXPECT_EQ(found->url.toString(), QStringLiteral("https://zoom.us/j/555?pwd=xyz"));

    struct Row {
        const char* name;
        QString wrapped;
        QString plain;
    };
    // The target is decoded exactly once. In the Teams row "%253a" becomes "%3a" and must stay so,
    // because the real address contains that escape. The wrapper's remaining query items are
    // dropped up to the next blank, and the text after it is kept.
    const Row rows[] = {
        {"search redirect", QStringLiteral("https://www.google.com/url?q=https%3A%2F%2Fwhereby.com%2Froom&sa=D"),
         QStringLiteral("https://whereby.com/room")},
        {"meet in a redirect, text around",
         QStringLiteral("Join: https://www.google.com/url?q=https://meet.google.com/abc-defg-hij&sa=D&source=calendar"
                        "&usg=AOv now"),
         QStringLiteral("Join: https://meet.google.com/abc-defg-hij now")},
        {"teams in safe links",
         QStringLiteral("https://nam12.safelinks.protection.outlook.com/?url=https%3A%2F%2Fteams.microsoft.com%2Fl%2F"
                        "meetup-join%2F19%253ameeting_x%2540thread.v2%2F0&data=05%7C01&reserved=0 (dial in)"),
         QStringLiteral("https://teams.microsoft.com/l/meetup-join/19%3ameeting_x%40thread.v2/0 (dial in)")},
        {"two wrapped links", QStringLiteral("https://www.google.com/url?q=https://a.example/1&sa=D "
                                             "https://www.google.com/url?q=https://b.example/2&ust=9"),
         QStringLiteral("https://a.example/1 https://b.example/2")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(JoinEngine::unwrap(row.wrapped), row.plain);
    }
    // Needs an id of its own, since the result for "e2" is already remembered.
    CalEvent meet = eventWith(QStringLiteral("e2b"));
    meet.edit().notes = rows[1].wrapped;
    ASSERT_TRUE(JoinEngine::link(meet));
    EXPECT_EQ(JoinEngine::link(meet)->url.toString(), QStringLiteral("https://meet.google.com/abc-defg-hij"));
    // A bad escape keeps the raw target.
    EXPECT_EQ(JoinEngine::unwrap(QStringLiteral("https://www.google.com/url?q=https://x.com/%zz")),
              QStringLiteral("https://x.com/%zz"));
    // A line break tag becomes a newline in either case, and the other tag shown here becomes a
    // blank so that words don't run together. Text without tags is returned as it was, with its
    // ampersand.
    EXPECT_EQ(JoinEngine::stripHTML(QStringLiteral("a<BR>b</a>c")), QStringLiteral("a\nb c"));
    EXPECT_EQ(JoinEngine::stripHTML(QStringLiteral("no tags & more")), QStringLiteral("no tags & more"));
}

TEST_F(JoinEngineTest, PlainWebLinksOnlyFromLinkAndLocation)
{
    CalEvent event = eventWith(QStringLiteral("e3"));
    // The full stop ends the sentence and is cut from the address.
    event.edit().location = QStringLiteral("Details at https://example.com/party.");
    const auto web = JoinEngine::link(event);
    ASSERT_TRUE(web);
    EXPECT_FALSE(web->isCall);
    // No rule names a plain web link, so its host serves as the service.
    EXPECT_EQ(web->service, QStringLiteral("example.com"));
    EXPECT_EQ(web->url, QUrl(QStringLiteral("https://example.com/party")));

    CalEvent notesOnly = eventWith(QStringLiteral("e4"));
    // Notes are searched for calls only, so an ordinary link there isn't offered.
    notesOnly.edit().notes = QStringLiteral("https://example.com");
    EXPECT_FALSE(JoinEngine::link(notesOnly).has_value());

    CalEvent mail = eventWith(QStringLiteral("e5"));
    // Even in the link field an address must be a web one; mailto gives nothing.
    mail.edit().url = QStringLiteral("mailto:someone@example.com");
    EXPECT_FALSE(JoinEngine::link(mail).has_value());

    CalEvent bare = eventWith(QStringLiteral("e6"));
    // An address without a scheme is accepted when it begins with www, and gets http.
    bare.edit().location = QStringLiteral("www.example.org/rsvp");
    ASSERT_TRUE(JoinEngine::link(bare));
    EXPECT_EQ(JoinEngine::link(bare)->url, QUrl(QStringLiteral("http://www.example.org/rsvp")));
}

TEST_F(JoinEngineTest, ResultsAreRememberedUntilCleared)
{
    CalEvent event = eventWith(QStringLiteral("same"));
    EXPECT_FALSE(JoinEngine::link(event).has_value());
    event.edit().conferenceURL = QStringLiteral("https://meet.google.com/abc-defg-hij");
    // Editing the event doesn't renew the result: the same id still gives the earlier answer. Code
    // that changes an event's links has to clear the cache before it asks again.
    EXPECT_FALSE(JoinEngine::link(event).has_value()) << "no link is remembered too";
    JoinEngine::clearCache();
    EXPECT_TRUE(JoinEngine::link(event).has_value());
}

TEST_F(JoinEngineTest, NativeAddresses)
{
    const auto zoom = JoinEngine::bestCall(QStringLiteral("https://acme.zoom.us/j/123456789?pwd=secret"));
    ASSERT_TRUE(zoom);
    // The number after /j/ becomes confno and the password is carried over. The company part of
    // the host is dropped: acme.zoom.us becomes zoom.us.
    EXPECT_EQ(JoinEngine::nativeURL(*zoom, std::nullopt, everyApp),
              QUrl(QStringLiteral("zoommtg://zoom.us/join?action=join&confno=123456789&pwd=secret")));
    // Without the app there is no native address, and the caller is left with the web link.
    EXPECT_FALSE(JoinEngine::nativeURL(*zoom, std::nullopt, noApp).has_value());

    // The /w/ form works like /j/, and the host stays zoomgov.com. With no password in the link,
    // no pwd item is added.
    const auto gov = JoinEngine::bestCall(QStringLiteral("https://agency.zoomgov.com/w/55"));
    ASSERT_TRUE(gov);
    EXPECT_EQ(JoinEngine::nativeURL(*gov, std::nullopt, everyApp),
              QUrl(QStringLiteral("zoommtg://zoomgov.com/join?action=join&confno=55")));

    // A personal room has a name and no meeting number, so no native address can be built even
    // with the app present.
    const auto personal = JoinEngine::bestCall(QStringLiteral("https://zoom.us/my/jane"));
    ASSERT_TRUE(personal);
    EXPECT_FALSE(JoinEngine::nativeURL(*personal, std::nullopt, everyApp).has_value());

    const auto teams = JoinEngine::bestCall(QStringLiteral("https://teams.microsoft.com/l/meetup-join/abc"));
    // Only the scheme changes; host and path stay as they are.
    EXPECT_EQ(JoinEngine::nativeURL(*teams, std::nullopt, everyApp),
              QUrl(QStringLiteral("msteams://teams.microsoft.com/l/meetup-join/abc")));

    const auto huddle = JoinEngine::bestCall(QStringLiteral("https://app.slack.com/huddle/T1/C2"));
    EXPECT_EQ(JoinEngine::nativeURL(*huddle, std::nullopt, everyApp),
              QUrl(QStringLiteral("slack://join-huddle?team=T1&id=C2")));
    // Still recognised as a call, but the native address needs both the team and the channel, so
    // there is none.
    const auto shortHuddle = JoinEngine::bestCall(QStringLiteral("https://app.slack.com/huddle/T1"));
    EXPECT_FALSE(JoinEngine::nativeURL(*shortHuddle, std::nullopt, everyApp).has_value());

    const auto jitsi = JoinEngine::bestCall(QStringLiteral("https://meet.jit.si/Room"));
    EXPECT_EQ(JoinEngine::nativeURL(*jitsi, std::nullopt, everyApp), QUrl(QStringLiteral("jitsi-meet://meet.jit.si/Room")));
}

// For Meet the result is still a web address, with the account added so that the right user is
// signed in. No app is needed, which is why the check that always says no is used here.
TEST_F(JoinEngineTest, GoogleMeetTakesTheAccountOnlyWhenItIsAnAddress)
{
    const auto meet = JoinEngine::bestCall(QStringLiteral("https://meet.google.com/abc-defg-hij"));
    ASSERT_TRUE(meet);
    EXPECT_EQ(JoinEngine::nativeURL(*meet, QStringLiteral("me@example.com"), noApp),
              QUrl(QStringLiteral("https://meet.google.com/abc-defg-hij?authuser=me@example.com")));
    EXPECT_FALSE(JoinEngine::nativeURL(*meet, std::nullopt, noApp).has_value());
    // An account name without "@" can't be used as authuser, so it is treated like no account.
    EXPECT_FALSE(JoinEngine::nativeURL(*meet, QStringLiteral("iCloud"), noApp).has_value());

    // A link that already names its user is returned unchanged, without a second authuser.
    const auto chosen = JoinEngine::bestCall(QStringLiteral("https://meet.google.com/abc-defg-hij?authuser=1"));
    EXPECT_EQ(JoinEngine::nativeURL(*chosen, QStringLiteral("me@example.com"), noApp), chosen->url);
}

TEST_F(JoinEngineTest, OpenHandsOnlySafeSchemesToTheDesktop)
{
    // Has to exist before the first open, so that addresses are recorded here and not opened for
    // real.
    FakeDesktop desktop;
    // A reference to the live list, so it also shows the addresses opened later.
    const QList<QUrl>& opened = desktop.opened;
    const auto meet = JoinEngine::bestCall(QStringLiteral("https://meet.google.com/abc-defg-hij"));
    JoinEngine::open(*meet, QStringLiteral("me@example.com"));
    // A refused scheme returns false and must leave no entry in the list.
    EXPECT_FALSE(DesktopOpener::openLink(QUrl(QStringLiteral("file:///etc/passwd"))));
    EXPECT_FALSE(DesktopOpener::openLink(QUrl(QStringLiteral("smb://server/share"))));
    EXPECT_TRUE(DesktopOpener::openLink(QUrl(QStringLiteral("tel:+15550100"))));
    EXPECT_TRUE(DesktopOpener::openLink(QUrl(QStringLiteral("sip:room@example.com"))));
    // The Meet link, the phone number and the sip address were passed on, and the two refused ones
    // weren't. The check also guards the index on the next line.
    ASSERT_EQ(opened.size(), 3);
    EXPECT_EQ(opened[0], QUrl(QStringLiteral("https://meet.google.com/abc-defg-hij?authuser=me@example.com")));
}
