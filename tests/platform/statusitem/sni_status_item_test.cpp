/*
 * Exercises the status item from both ends: the test sets image, title and tooltip on the object,
 * then reads them back over the session bus as a panel would. Whether a watcher is on the bus
 * decides which kind of item the factory makes, so tests that want the D-Bus item start one first
 * and the fallback tests leave it out. Registration, signals and clicks arrive through the event
 * loop, so they are waited for with a time limit.
 */
#include "platform/statusitem/sni_status_item.h"
#include "platform/statusitem/sni_types.h"
#include "platform/statusitem/status_item_factory.h"
#include "platform/statusitem/tray_icon_status_item.h"
#include "support/test_status_watcher.h"
#include "tray_host.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QMenu>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>

namespace {

// Records the label-change signals a host receives.
class LabelSink final : public QObject {
    Q_OBJECT
public:
    QStringList seen;
public Q_SLOTS:
    // The second argument is unused but has to stay, because the connection names the slot by its
    // full signature.
    void changed(const QString& label, const QString&) { seen.append(label); }
};

QImage logoLike()
{
    QImage image(36, 32, QImage::Format_ARGB32);
    image.fill(QColor(250, 120, 30));
    // At ratio 2 these 36 by 32 pixels count as 18 by 16 logical points, which lets the test tell
    // the two sizes apart.
    image.setDevicePixelRatio(2);
    return image;
}

TEST(SniStatusItem, RegistersShowsItsLabelTooltipAndIconAndReportsTheClickPoint)
{
    WatcherOnBus host;
    auto made = StatusItemFactory::make(QStringLiteral("kelvoy"));
    // `made` keeps ownership; the cast checks which kind the factory chose and gives access to the
    // D-Bus side.
    auto* item = dynamic_cast<SniStatusItem*>(made.get());
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return item->isShowing(); }, waitMs));
    EXPECT_EQ(host.watcher.items, QStringList { item->serviceName() });

    Host panel(item->serviceName());
    LabelSink labels;
    // Connected before the title is set, or the label signal could pass before anyone listens.
    ASSERT_TRUE(panel.bus().connect(item->serviceName(), QStringLiteral("/StatusNotifierItem"),
                                    QStringLiteral("org.kde.StatusNotifierItem"), QStringLiteral("XAyatanaNewLabel"),
                                    &labels, SLOT(changed(QString, QString))));

    item->setImage(logoLike());
    item->setTitle(QStringLiteral("12m"), false);
    item->setToolTip(QStringLiteral("Standup in 12 minutes."));

    EXPECT_EQ(panel.property(QStringLiteral("XAyatanaLabel")).toString(), QStringLiteral("12m"));
    // The whole list is compared, so setting the image or the tooltip must not have announced a
    // label by then.
    EXPECT_TRUE(QTest::qWaitFor([&] { return labels.seen == QStringList { QStringLiteral("12m") }; }, waitMs));
    EXPECT_EQ(panel.property(QStringLiteral("ItemIsMenu")).toBool(), false);
    EXPECT_EQ(panel.property(QStringLiteral("Id")).toString(), QStringLiteral("kelvoy"));

    const auto tip = qdbus_cast<SniToolTip>(panel.property(QStringLiteral("ToolTip")).value<QDBusArgument>());
    // The tooltip's words become its heading and the item's title its body.
    EXPECT_EQ(tip.title, QStringLiteral("Standup in 12 minutes."));
    EXPECT_EQ(tip.text, QStringLiteral("12m"));

    const auto icons = qdbus_cast<SniIconList>(panel.property(QStringLiteral("IconPixmap")).value<QDBusArgument>());
    ASSERT_EQ(icons.size(), 1);
    // The pixmap is sent in device pixels, 36 by 32, not in logical points.
    EXPECT_EQ(icons[0].width, 36);
    EXPECT_EQ(icons[0].height, 32);
    // ARGB in network byte order: alpha first.
    EXPECT_EQ(icons[0].bytes.left(4), QByteArray::fromHex("fffa781e"));

    QSignalSpy clicks(item, &StatusItem::clicked);
    panel.call(QStringLiteral("org.kde.StatusNotifierItem"), QStringLiteral("Activate"), { 640, 12 });
    ASSERT_TRUE(QTest::qWaitFor([&] { return clicks.count() == 1; }, waitMs));
    EXPECT_EQ(clicks[0][0].toPoint(), QPoint(640, 12));
    // The host passes on a point and not a rectangle, so the frame is a single pixel at the last
    // click.
    EXPECT_EQ(item->buttonFrame(), QRect(640, 12, 1, 1));
}

TEST(SniStatusItem, RegistersAgainWhenTheWatcherComesBack)
{
    WatcherOnBus host;
    SniStatusItem item(QStringLiteral("kelvoy"));
    QSignalSpy registered(&item, &SniStatusItem::registeredWithWatcher);
    // The spy is attached after construction, so this relies on the first registration finishing
    // once the event loop turns.
    ASSERT_TRUE(QTest::qWaitFor([&] { return registered.count() == 1; }, waitMs));

    host.stop();
    // The loss has to be noticed before the watcher returns, so that the second registration
    // follows a real absence.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !item.isShowing(); }, waitMs));
    host.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return registered.count() == 2; }, waitMs));
    EXPECT_TRUE(item.isShowing());
    // The watcher's list is kept across stop() and start(), so the same name stands in it twice.
    EXPECT_EQ(host.watcher.items, (QStringList { item.serviceName(), item.serviceName() }));
}

TEST(SniStatusItem, LeavesTheBusWhenDropped)
{
    WatcherOnBus host;
    auto item = std::make_unique<SniStatusItem>(QStringLiteral("kelvoy-join"));
    // Kept as a copy, because the item is gone by the time the name is looked up again.
    const QString service = item->serviceName();
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    // Checked without waiting: the name is already owned when the constructor returns.
    EXPECT_TRUE(bus->isServiceRegistered(service).value());
    item.reset();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !bus->isServiceRegistered(service).value(); }, waitMs));
}

TEST(StatusItem, FallsBackToATrayIconWithoutAWatcher)
{
    auto item = StatusItemFactory::make(QStringLiteral("kelvoy"));
    EXPECT_NE(dynamic_cast<TrayIconStatusItem*>(item.get()), nullptr);
    item->setTitle(QStringLiteral("Leave now"), true);
    EXPECT_EQ(item->title(), QStringLiteral("Leave now"));
    EXPECT_TRUE(item->bold());
    // Callers have to cope with an item that has no frame to give.
    EXPECT_EQ(item->buttonFrame(), std::nullopt);

    // Its menu is the tray icon's context menu.
    QMenu menu;
    item->setMenu(&menu);
    EXPECT_EQ(item->findChild<QSystemTrayIcon*>()->contextMenu(), &menu);
}

// Lives outside the test because a message handler is a plain function pointer and its lambda
// cannot capture.
QStringList warnings;

TEST(StatusItem, TheTrayIconShowsOnceItHasItsImage)
{
    warnings.clear();
    // Installed before the item is made, so warnings from its construction are caught too.
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
        warnings.append(text);
    });
    auto item = StatusItemFactory::make(QStringLiteral("kelvoy"));
    auto* icon = item->findChild<QSystemTrayIcon*>();
    ASSERT_NE(icon, nullptr);
    // Qt warns "No Icon set" when a tray icon is shown without an image, so it stays hidden until
    // setImage().
    EXPECT_FALSE(icon->isVisible());
    QImage image(18, 18, QImage::Format_ARGB32);
    image.fill(Qt::black);
    item->setImage(image);
    EXPECT_TRUE(icon->isVisible());
    // Dropped while the handler is still in place, so warnings from its destruction are recorded
    // as well.
    item.reset();
    qInstallMessageHandler(previous);
    EXPECT_EQ(warnings.filter(QStringLiteral("No Icon set")), QStringList());
}

} // namespace

#include "sni_status_item_test.moc"
