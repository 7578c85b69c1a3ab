/*
 * Checks that DesktopStyle follows the desktop portal's colour scheme over D-Bus, both from its
 * first read and from later change signals. FakePortal plays the portal on a second, named
 * connection to the same session bus, so messages really cross the bus. Answers arrive through the
 * event loop, which is why the tests wait before they check. Both tests claim the same service
 * name, so each gives it up at its end.
 */
#include "platform/desktop/desktop_style.h"

#include <QDBusMessage>
#include <QDBusVariant>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString portal = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");

// The desktop portal's settings as a desktop gives them, on the test's private session bus.
class FakePortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    // The values used here are 0 for no preference, 1 for dark and 2 for light.
    uint scheme = 0;

public Q_SLOTS:
    // The portal wraps the value once more than the reply's own variant.
    QDBusVariant Read(const QString& group, const QString& key)
    {
        // Another group or key is answered with 0 and not with a D-Bus error.
        const bool known = group == u"org.freedesktop.appearance" && key == u"color-scheme";
        return QDBusVariant(QVariant::fromValue(QDBusVariant(known ? scheme : 0u)));
    }
};

// Sends the value in a single variant, where Read nests two, so the reader has to unwrap both
// forms. It leaves FakePortal::scheme as it is; a test that wants both to agree sets both.
void sendChange(QDBusConnection& from, const QString& group, const QString& key, uint value)
{
    QDBusMessage signal = QDBusMessage::createSignal(portalPath, QStringLiteral("org.freedesktop.portal.Settings"),
                                                     QStringLiteral("SettingChanged"));
    signal << group << key << QVariant::fromValue(QDBusVariant(value));
    from.send(signal);
}

} // namespace

// First in the file, so that nothing in the process has used QDBusVariant yet, as at Kelvoy's
// start: the portal's signal must reach the reader all the same.
TEST(DesktopStyleTest, WithoutAPortalTheDesktopIsLightUntilOneComesAndSaysDark)
{
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "needs a session bus (tests/support/run-on-bus)";
    DesktopStyle style;
    QSignalSpy changed(&style, &DesktopStyle::changed);
    // Runs the event loop long enough for a read without a portal to fail, which must not count as
    // a change.
    QTest::qWait(300);
    EXPECT_FALSE(style.prefersDark());
    EXPECT_TRUE(changed.isEmpty());

    QDBusConnection desktop = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("late portal"));
    FakePortal settings;
    // The object is registered before the name, so a client that sees the name appear can already
    // call it.
    ASSERT_TRUE(desktop.registerObject(portalPath, &settings, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(desktop.registerService(portal));
    // Set before the signal goes out, so a read made once the portal appears would also say dark.
    // Either way a single change is expected.
    settings.scheme = 1;
    sendChange(desktop, QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return style.prefersDark(); }, 2000));
    EXPECT_EQ(changed.size(), 1);
    desktop.unregisterService(portal);
    QDBusConnection::disconnectFromBus(QStringLiteral("late portal"));
}

TEST(DesktopStyleTest, FollowsThePortalsColourSchemeAtFirstAndWhenItChanges)
{
    QDBusConnection desktop = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("portal"));
    FakePortal settings;
    settings.scheme = 1;
    ASSERT_TRUE(desktop.registerObject(portalPath, &settings, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(desktop.registerService(portal));

    DesktopStyle style;
    QSignalSpy changed(&style, &DesktopStyle::changed);
    EXPECT_FALSE(style.prefersDark()); // the answer comes later: nothing waits for it
    ASSERT_TRUE(QTest::qWaitFor([&] { return style.prefersDark(); }, 2000));
    // Going from the light default to the first answer counts as a change, so the steps below
    // start from 1.
    EXPECT_EQ(changed.size(), 1);

    struct Step {
        const char* name;
        const char* group;
        const char* key;
        uint value;
        bool dark;
        // The running total since the spy was made, not the changes of this step.
        qsizetype changes;
    };
    // Dark with one change at the start: the two foreign settings alter nothing, 0 turns it light
    // (2), 2 is still light (2), and 1 turns it dark again (3).
    const Step steps[] = {
        {"another setting", "org.freedesktop.appearance", "accent-color", 0, true, 1},
        {"another group's key of that name", "org.gnome.desktop.interface", "color-scheme", 0, true, 1},
        {"no preference", "org.freedesktop.appearance", "color-scheme", 0, false, 2},
        {"prefer light", "org.freedesktop.appearance", "color-scheme", 2, false, 2},
        {"prefer dark", "org.freedesktop.appearance", "color-scheme", 1, true, 3},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        sendChange(desktop, QString::fromLatin1(step.group), QString::fromLatin1(step.key), step.value);
        // A fixed wait, because some steps expect nothing to happen and so offer no condition to
        // wait for.
        QTest::qWait(150);
        EXPECT_EQ(style.prefersDark(), step.dark);
        EXPECT_EQ(changed.size(), step.changes);
    }
    desktop.unregisterService(portal);
    QDBusConnection::disconnectFromBus(QStringLiteral("portal"));
}

#include "desktop_style_test.moc"
