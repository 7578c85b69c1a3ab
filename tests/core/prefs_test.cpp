/*
 * Checks how Prefs turns stored JSON values into typed settings. A value that is absent or cannot
 * be used gives the built-in default, and reading leaves the store alone, except that homeZone
 * saves the current zone when no valid one is stored. Each test starts with an empty store in a
 * temporary folder of its own. The homeZone tests expect Europe/Berlin as the current zone, so the
 * process has to run in it.
 */
#include "core/prefs.h"

#include <gtest/gtest.h>

#include <QJsonArray>

#include <functional>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

class PrefsTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Needs the path of dir, so it must stay declared after it.
    Defaults defaults{dir.filePath(QStringLiteral("defaults.json"))};
};

} // namespace

TEST_F(PrefsTest, EmptySettingsReadAsDefaultsAndOnlyHomeZoneWrites)
{
    // Set up before the first read, so that a write by any getter below is counted.
    QSignalSpy writes(&defaults, &Defaults::changed);
    EXPECT_TRUE(Prefs::startMoment(defaults));
    EXPECT_EQ(Prefs::momentLead(defaults), 1);
    EXPECT_TRUE(Prefs::leaveBy(defaults));
    EXPECT_EQ(Prefs::placeFallback(defaults), 30);
    EXPECT_EQ(Prefs::arriveEarly(defaults), 5);
    EXPECT_EQ(Prefs::leaveWarn(defaults), 10);
    EXPECT_EQ(Prefs::soonLead(defaults), 10);
    EXPECT_FALSE(Prefs::remindRoutine(defaults));
    EXPECT_TRUE(Prefs::chime(defaults));
    EXPECT_TRUE(Prefs::showInDock(defaults));
    EXPECT_TRUE(Prefs::collapsedAccounts(defaults).isEmpty());
    EXPECT_EQ(Prefs::workStart(defaults), 540);
    EXPECT_EQ(Prefs::workEnd(defaults), 1080);
    // The second zone and the start of the week have no default value; absent is an answer of its
    // own.
    EXPECT_FALSE(Prefs::secondZone(defaults).has_value());
    EXPECT_FALSE(Prefs::launchedBefore(defaults));
    EXPECT_FALSE(Prefs::loginOffered(defaults));
    EXPECT_EQ(Prefs::menuWords(defaults), QStringLiteral("hour"));
    EXPECT_FALSE(Prefs::weekStart(defaults).has_value());
    EXPECT_EQ(Prefs::nightLook(defaults), Prefs::NightLook::sunset);
    EXPECT_EQ(writes.count(), 0);

    // This read stores what it returns, which takes the count of changes from 0 to 1.
    EXPECT_EQ(Prefs::homeZone(defaults).id(), QByteArray("Europe/Berlin"));
    EXPECT_EQ(defaults.string(QStringLiteral("homeZone")), QStringLiteral("Europe/Berlin"));
    EXPECT_EQ(writes.count(), 1);
}

TEST_F(PrefsTest, StoredTypesDecideTheReading)
{
    struct Case {
        const char* key;
        QJsonValue stored;
        int expected; // Booleans as 0/1
    };
    // Numbers serve as Booleans, 0 for false and 1 for true. Texts and lists are not converted:
    // "5" leaves momentLead at its default 1, and "no" leaves chime on. A negative number passes
    // unchanged.
    const QList<Case> cases{
        {"momentLead", QStringLiteral("5"), 1},
        {"momentLead", 5, 5},
        {"momentLead", true, 1},
        {"soonLead", -1, -1},
        {"chime", 0, 0},
        {"chime", QStringLiteral("no"), 1},
        {"remindRoutine", 1, 1},
        {"leaveBy", QJsonArray{false}, 1},
        {"workEnd", 1020, 1020},
    };
    for (const Case& c : cases) {
        const QString key = QLatin1String(c.key);
        defaults.setValue(key, c.stored);
        // The chain ends in momentLead, so a row with a new key needs a branch here or it would be
        // read as momentLead.
        const int read = key == QLatin1String("chime")           ? int(Prefs::chime(defaults))
                         : key == QLatin1String("remindRoutine") ? int(Prefs::remindRoutine(defaults))
                         : key == QLatin1String("leaveBy")       ? int(Prefs::leaveBy(defaults))
                         : key == QLatin1String("soonLead")      ? Prefs::soonLead(defaults)
                         : key == QLatin1String("workEnd")       ? Prefs::workEnd(defaults)
                                                                 : Prefs::momentLead(defaults);
        EXPECT_EQ(read, c.expected) << c.key;
        // The unusable value must still be there as it was stored, not replaced by the default
        // that was read.
        EXPECT_EQ(defaults.value(key), c.stored) << "nothing is written back";
    }
}

TEST_F(PrefsTest, TheShellAndViewSettingsReadTheirTexts)
{
    struct Case {
        const char* name;
        const char* key;
        QJsonValue stored;
        std::function<QString()> read;
        QString expected;
    };
    const auto text = [](bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); };
    // An absent day becomes 0, which differs from the numbers of the days tested, Monday as 2 and
    // Saturday as 7.
    const auto weekday = [this] { return QString::number(Prefs::weekStart(defaults).value_or(0)); };
    const auto look = [this] { return QString::number(int(Prefs::nightLook(defaults))); };
    // Day names must match in case, so "Monday" reads like no choice at all. An unknown look gives
    // sunset, and menuWords falls back to "hour" when the value is not a text.
    const QList<Case> cases{
        {"launched", "launchedBefore", true, [&] { return text(Prefs::launchedBefore(defaults)); }, "true"},
        {"offered as a number", "loginOffered", 1, [&] { return text(Prefs::loginOffered(defaults)); }, "true"},
        {"words", "menuWords", QStringLiteral("never"), [this] { return Prefs::menuWords(defaults); }, "never"},
        {"words not a text", "menuWords", 3, [this] { return Prefs::menuWords(defaults); }, "hour"},
        {"monday", "weekStart", QStringLiteral("monday"), weekday, "2"},
        {"saturday", "weekStart", QStringLiteral("saturday"), weekday, "7"},
        {"system week", "weekStart", QStringLiteral("system"), weekday, "0"},
        {"capitalised day", "weekStart", QStringLiteral("Monday"), weekday, "0"},
        {"never night", "nightLook", QStringLiteral("never"), look, QString::number(int(Prefs::NightLook::never))},
        {"system night", "nightLook", QStringLiteral("system"), look, QString::number(int(Prefs::NightLook::system))},
        {"unknown look", "nightLook", QStringLiteral("dusk"), look, QString::number(int(Prefs::NightLook::sunset))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The store is filled before read is called, because the lambdas look the value up at that
        // moment. Rows with the same key overwrite each other.
        defaults.setValue(QLatin1String(c.key), c.stored);
        EXPECT_EQ(c.read(), c.expected);
    }
    Prefs::setLoginOffered(defaults);
    // A row above left the number 1 under this key. Comparing with a JSON true shows that the
    // setter stored a real Boolean in its place.
    EXPECT_EQ(defaults.value(QStringLiteral("loginOffered")), QJsonValue(true));
}

TEST_F(PrefsTest, CollapsedAccountsNeedAListOfTexts)
{
    // The result is a set, so the repeated address counts once and three entries give two.
    defaults.setValue(QStringLiteral("collapsedAccounts"), QJsonArray{"a@x.com", "b@x.com", "a@x.com"});
    EXPECT_EQ(Prefs::collapsedAccounts(defaults), (QSet<QString>{"a@x.com", "b@x.com"}));
    // One entry that is not a text voids the whole list; the valid address beside it is not kept.
    defaults.setValue(QStringLiteral("collapsedAccounts"), QJsonArray{"a@x.com", 3});
    EXPECT_TRUE(Prefs::collapsedAccounts(defaults).isEmpty());
}

TEST_F(PrefsTest, InvalidHomeZoneIsReplacedByTheCurrentOne)
{
    // A text that names no known zone is treated like an absent one, and the stored value is
    // overwritten too.
    defaults.setValue(QStringLiteral("homeZone"), QStringLiteral("Mars/Olympus"));
    EXPECT_EQ(Prefs::homeZone(defaults).id(), QByteArray("Europe/Berlin"));
    EXPECT_EQ(defaults.string(QStringLiteral("homeZone")), QStringLiteral("Europe/Berlin"));

    defaults.setValue(QStringLiteral("homeZone"), QStringLiteral("Asia/Tokyo"));
    EXPECT_EQ(Prefs::homeZone(defaults).id(), QByteArray("Asia/Tokyo"));
    // A number is no zone name either, so the Tokyo zone stored before does not linger.
    defaults.setValue(QStringLiteral("homeZone"), 3);
    EXPECT_EQ(Prefs::homeZone(defaults).id(), QByteArray("Europe/Berlin"));
}

TEST_F(PrefsTest, SecondZoneSetAndRemoved)
{
    Prefs::setSecondZone(QTimeZone("America/New_York"), defaults);
    ASSERT_TRUE(Prefs::secondZone(defaults).has_value());
    EXPECT_EQ(Prefs::secondZone(defaults)->id(), QByteArray("America/New_York"));

    // Passing no zone removes the key itself instead of storing an empty value.
    Prefs::setSecondZone(std::nullopt, defaults);
    EXPECT_FALSE(defaults.contains(QStringLiteral("secondZone")));
    EXPECT_FALSE(Prefs::secondZone(defaults).has_value());

    // Unlike homeZone, this getter does not repair the store: an unknown zone reads as none and
    // the text remains.
    defaults.setValue(QStringLiteral("secondZone"), QStringLiteral("Nowhere/Land"));
    EXPECT_FALSE(Prefs::secondZone(defaults).has_value());
    EXPECT_TRUE(defaults.contains(QStringLiteral("secondZone"))) << "an invalid zone stays stored";
}
