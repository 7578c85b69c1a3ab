/*
 * Drives an exported tray menu over the session bus the way a panel would: a status item is given
 * a QMenu, and a host on its own connections reads the layout, sends events and listens for
 * signals. Replies are decoded into layout items and flattened to short strings, so a whole menu
 * can be compared at once. Item numbers found in one reading are what later calls use to address
 * an item. In each test the host is declared after the menu, so the status item is destroyed
 * before the menu it was given.
 */
#include "platform/statusitem/dbus_menu_types.h"
#include "platform/statusitem/sni_status_item.h"
#include "support/test_status_watcher.h"
#include "tray_host.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QSignalSpy>

namespace {

const QString dbusMenu = QStringLiteral("com.canonical.dbusmenu");

// A tray menu as the shell builds one: a plain item, a disabled one, separators, a submenu and
// labels with mnemonic marks and underscores.
struct TrayMenu {
    // Initialisers run in declaration order, so the order of these members is the order of the
    // menu's entries, and `view` has to exist before addMenu() takes its address.
    QMenu menu;
    QMenu view{QStringLiteral("&View")};
    QAction* about = menu.addAction(QStringLiteral("About Kelvoy"));
    QAction* updates = menu.addAction(QStringLiteral("Check for Updates…"));
    QAction* gap = menu.addSeparator();
    QAction* viewItem = menu.addMenu(&view);
    QAction* week = view.addAction(QStringLiteral("Week_1 R&&D"));
    QAction* gap2 = menu.addSeparator();
    QAction* quit = menu.addAction(QStringLiteral("&Quit Kelvoy"));

    TrayMenu() { updates->setEnabled(false); }
};

// The menu's reader, as GNOME's AppIndicator extension reads it.
struct MenuHost {
    // Declared first because both hosts below ask it for its service name while they are
    // constructed.
    SniStatusItem item{QStringLiteral("kelvoy")};
    Host panel{item.serviceName()};
    // A second host is needed because each is tied to one object path. The path is also part of
    // its connection name, so the two do not share a connection.
    Host reader{item.serviceName(), QStringLiteral("/MenuBar")};

    DBusMenuLayoutItem layout(int parent = 0, int depth = -1)
    {
        // Depth -1 asks for the whole tree and the empty name list for every property. The reply
        // carries the revision at index 0 and the layout at index 1.
        const QDBusMessage reply = reader.call(dbusMenu, QStringLiteral("GetLayout"), {parent, depth, QStringList()});
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        return qdbus_cast<DBusMenuLayoutItem>(reply.arguments().value(1).value<QDBusArgument>());
    }
    QDBusMessage event(int id, const QString& name)
    {
        // D-Bus types arguments by their C++ type, so the event data is wrapped as a variant and
        // the timestamp is written 0u to go out unsigned.
        return reader.call(dbusMenu, QStringLiteral("Event"),
                           {id, name, QVariant::fromValue(QDBusVariant(QString())), 0u});
    }
};

// Counts the signals a host receives.
class SignalSink final : public QObject {
    Q_OBJECT
public:
    int count = 0;
public Q_SLOTS:
    // Taking the raw message lets the slot accept a signal whatever its arguments are, with no
    // need to decode them.
    void heard(const QDBusMessage&) { ++count; }
};

// Each item as "label|enabled" or "-" for a separator, a submenu's items after " > ".
QStringList describe(const DBusMenuLayoutItem& layout)
{
    QStringList lines;
    for (const DBusMenuLayoutItem& child : layout.children) {
        const QVariantMap& p = child.properties;
        // A separator is recognised by its type alone and its label is not looked at. For other
        // items a missing "enabled" property reads as false and gives "off", so the expected "on"
        // also requires the property to be sent.
        QString line = p.value(QStringLiteral("type")) == QStringLiteral("separator")
                           ? QStringLiteral("-")
                           : p.value(QStringLiteral("label")).toString() + QLatin1Char('|')
                                 + (p.value(QStringLiteral("enabled")).toBool() ? QStringLiteral("on") : QStringLiteral("off"));
        // Recurses for a submenu, so the View entry becomes "_View|on > Week__1 R&D|on".
        if (p.value(QStringLiteral("children-display")) == QStringLiteral("submenu"))
            line += QStringLiteral(" > ") + describe(child).join(QLatin1Char(','));
        lines << line;
    }
    return lines;
}

// Looks among the direct children only and takes the first match. The label must be in its
// exported form, such as "_Quit Kelvoy"; with no match the result is -1.
int idOf(const DBusMenuLayoutItem& layout, const QString& label)
{
    for (const DBusMenuLayoutItem& child : layout.children) {
        if (child.properties.value(QStringLiteral("label")) == label)
            return child.id;
    }
    return -1;
}

TEST(DBusMenuExporter, AHostReadsTheLayoutAndClicksQuit)
{
    WatcherOnBus watcher;
    TrayMenu tray;
    MenuHost host;
    // Before a menu is set the property holds a placeholder path, which setMenu() replaces with
    // the real one.
    EXPECT_EQ(host.panel.property(QStringLiteral("Menu")).value<QDBusObjectPath>().path(), QStringLiteral("/NO_DBUSMENU"));
    host.item.setMenu(&tray.menu);
    EXPECT_EQ(host.panel.property(QStringLiteral("Menu")).value<QDBusObjectPath>().path(), QStringLiteral("/MenuBar"));
    EXPECT_EQ(host.reader.property(QStringLiteral("Version"), dbusMenu).toUInt(), 3u);
    EXPECT_EQ(host.reader.property(QStringLiteral("Status"), dbusMenu).toString(), QStringLiteral("normal"));

    const DBusMenuLayoutItem layout = host.layout();
    EXPECT_EQ(layout.id, 0);
    // Mnemonic marks are translated: "&View" becomes "_View". A literal underscore is doubled and
    // "&&" turns into a single ampersand, so "Week_1 R&&D" arrives as "Week__1 R&D".
    EXPECT_EQ(describe(layout), QStringList({"About Kelvoy|on", "Check for Updates…|off", "-",
                                             "_View|on > Week__1 R&D|on", "-", "_Quit Kelvoy|on"}));
    // Numbers stay with their items from one reading to the next.
    EXPECT_EQ(idOf(host.layout(), QStringLiteral("_Quit Kelvoy")), idOf(layout, QStringLiteral("_Quit Kelvoy")));
    // Depth 1 stops at the root's own items. Index 3 is View, after About, Check for Updates and
    // the separator, and it comes without its child.
    EXPECT_TRUE(host.layout(0, 1).children.at(3).children.isEmpty());

    QSignalSpy quits(tray.quit, &QAction::triggered);
    QSignalSpy updates(tray.updates, &QAction::triggered);
    EXPECT_EQ(host.event(idOf(layout, QStringLiteral("_Quit Kelvoy")), QStringLiteral("clicked")).type(),
              QDBusMessage::ReplyMessage);
    // The reply only acknowledges the event, so the trigger itself is waited for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return quits.count() == 1; }, waitMs));
    host.event(idOf(layout, QStringLiteral("Check for Updates…")), QStringLiteral("clicked"));
    // Gives a late trigger time to show up, since a zero count right after the call would prove
    // little.
    QTest::qWait(50);
    EXPECT_EQ(updates.count(), 0);
    // An id that belongs to no item has to be answered with an error, not with an empty success.
    EXPECT_EQ(host.event(999, QStringLiteral("clicked")).type(), QDBusMessage::ErrorMessage);
}

TEST(DBusMenuExporter, OpeningTheMenuValidatesItsItemsAndTheHostHearsOfChanges)
{
    WatcherOnBus watcher;
    TrayMenu tray;
    MenuHost host;
    host.item.setMenu(&tray.menu);
    const int updatesId = idOf(host.layout(), QStringLiteral("Check for Updates…"));
    // Stands in for a menu that refreshes itself on opening: the item is disabled until
    // aboutToShow fires.
    QObject::connect(&tray.menu, &QMenu::aboutToShow, &tray.menu, [&] { tray.updates->setEnabled(true); });

    SignalSink heard;
    // Subscribed before AboutToShow is called, or the update signal could go out unheard.
    ASSERT_TRUE(host.reader.bus().connect(host.item.serviceName(), QStringLiteral("/MenuBar"), dbusMenu,
                                          QStringLiteral("ItemsPropertiesUpdated"), &heard,
                                          SLOT(heard(QDBusMessage))));
    // Id 0 is the root menu. The reply's true tells the host that something changed and it should
    // read again.
    const QDBusMessage shown = host.reader.call(dbusMenu, QStringLiteral("AboutToShow"), {0});
    EXPECT_TRUE(shown.arguments().value(0).toBool());
    const QDBusMessage read = host.reader.call(dbusMenu, QStringLiteral("GetGroupProperties"),
                                               {QVariant::fromValue(QList<int>{updatesId}),
                                                QStringList{QStringLiteral("enabled")}});
    const auto items = qdbus_cast<DBusMenuItemList>(read.arguments().value(0).value<QDBusArgument>());
    ASSERT_EQ(items.size(), 1);
    // The map must hold "enabled" and nothing else, so this also checks that the request's name
    // filter is respected.
    EXPECT_EQ(items[0].properties, (QVariantMap{{QStringLiteral("enabled"), true}}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return heard.count > 0; }, waitMs));

    const uint before = host.reader.call(dbusMenu, QStringLiteral("GetLayout"), {0, -1, QStringList()})
                            .arguments().value(0).toUInt();
    tray.menu.addAction(QStringLiteral("Later"));
    const QDBusMessage after = host.reader.call(dbusMenu, QStringLiteral("GetLayout"), {0, -1, QStringList()});
    // The revision has to grow once an item is added, as a host uses it to tell an old layout from
    // a new one.
    EXPECT_GT(after.arguments().value(0).toUInt(), before);
    EXPECT_EQ(describe(qdbus_cast<DBusMenuLayoutItem>(after.arguments().value(1).value<QDBusArgument>())).last(),
              QStringLiteral("Later|on"));
}

TEST(DBusMenuExporter, ContextMenuPopsTheMenuUpAtThePoint)
{
    WatcherOnBus watcher;
    TrayMenu tray;
    MenuHost host;
    host.item.setMenu(&tray.menu);
    host.panel.call(QStringLiteral("org.kde.StatusNotifierItem"), QStringLiteral("ContextMenu"), {300, 20});
    // The popup may open after the call has been answered, so visibility is polled.
    EXPECT_TRUE(QTest::qWaitFor([&] { return tray.menu.isVisible(); }, waitMs));
    tray.menu.hide();
}

} // namespace

#include "dbus_menu_exporter_test.moc"
