#include "core/prefs.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

class PrefsTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    Defaults defaults{dir.filePath(QStringLiteral("defaults.json"))};
};

} // namespace

TEST_F(PrefsTest, EmptySettingsReadAsDefaultsAndOnlyHomeZoneWrites)
{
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
    EXPECT_FALSE(Prefs::secondZone(defaults).has_value());
    EXPECT_EQ(writes.count(), 0);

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
        const int read = key == QLatin1String("chime")           ? int(Prefs::chime(defaults))
                         : key == QLatin1String("remindRoutine") ? int(Prefs::remindRoutine(defaults))
                         : key == QLatin1String("leaveBy")       ? int(Prefs::leaveBy(defaults))
                         : key == QLatin1String("soonLead")      ? Prefs::soonLead(defaults)
                         : key == QLatin1String("workEnd")       ? Prefs::workEnd(defaults)
                                                                 : Prefs::momentLead(defaults);
        EXPECT_EQ(read, c.expected) << c.key;
        EXPECT_EQ(defaults.value(key), c.stored) << "nothing is written back";
    }
}

TEST_F(PrefsTest, CollapsedAccountsNeedAListOfTexts)
{
    defaults.setValue(QStringLiteral("collapsedAccounts"), QJsonArray{"a@x.com", "b@x.com", "a@x.com"});
    EXPECT_EQ(Prefs::collapsedAccounts(defaults), (QSet<QString>{"a@x.com", "b@x.com"}));
    defaults.setValue(QStringLiteral("collapsedAccounts"), QJsonArray{"a@x.com", 3});
    EXPECT_TRUE(Prefs::collapsedAccounts(defaults).isEmpty());
}

TEST_F(PrefsTest, InvalidHomeZoneIsReplacedByTheCurrentOne)
{
    defaults.setValue(QStringLiteral("homeZone"), QStringLiteral("Mars/Olympus"));
    EXPECT_EQ(Prefs::homeZone(defaults).id(), QByteArray("Europe/Berlin"));
    EXPECT_EQ(defaults.string(QStringLiteral("homeZone")), QStringLiteral("Europe/Berlin"));

    defaults.setValue(QStringLiteral("homeZone"), QStringLiteral("Asia/Tokyo"));
    EXPECT_EQ(Prefs::homeZone(defaults).id(), QByteArray("Asia/Tokyo"));
    defaults.setValue(QStringLiteral("homeZone"), 3);
    EXPECT_EQ(Prefs::homeZone(defaults).id(), QByteArray("Europe/Berlin"));
}

TEST_F(PrefsTest, SecondZoneSetAndRemoved)
{
    Prefs::setSecondZone(QTimeZone("America/New_York"), defaults);
    ASSERT_TRUE(Prefs::secondZone(defaults).has_value());
    EXPECT_EQ(Prefs::secondZone(defaults)->id(), QByteArray("America/New_York"));

    Prefs::setSecondZone(std::nullopt, defaults);
    EXPECT_FALSE(defaults.contains(QStringLiteral("secondZone")));
    EXPECT_FALSE(Prefs::secondZone(defaults).has_value());

    defaults.setValue(QStringLiteral("secondZone"), QStringLiteral("Nowhere/Land"));
    EXPECT_FALSE(Prefs::secondZone(defaults).has_value());
    EXPECT_TRUE(defaults.contains(QStringLiteral("secondZone"))) << "an invalid zone stays stored";
}
