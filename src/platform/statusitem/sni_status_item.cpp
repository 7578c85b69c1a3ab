/*
 * Publishes a tray item on the session bus and keeps the tray host informed of its changes. An
 * adaptor object answers the host's property reads from the item's stored values and passes clicks
 * back to the item. The item's setters store a value first and then emit the adaptor's signal, so
 * a host that reads at once gets the new value. The constructor exports the object, claims a bus
 * name and then announces that name to the watcher service, again whenever the service appears.
 */
#include "platform/statusitem/sni_status_item.h"

#include "platform/statusitem/dbus_menu_exporter.h"
#include "platform/statusitem/sni_types.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QMenu>

namespace {

const QString watcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString watcherPath = QStringLiteral("/StatusNotifierWatcher");
const QString itemPath = QStringLiteral("/StatusNotifierItem");
const QString menuPath = QStringLiteral("/MenuBar");

// Where the host clicked; some hosts send no point, and the pointer is then where the click was.
QPoint clickPoint(int x, int y)
{
    // Only the exact pair 0, 0 counts as missing; a point such as (0, 5) is used as given.
    return x == 0 && y == 0 ? QCursor::pos() : QPoint(x, y);
}

} // namespace

// The object the tray host sees: the protocol's properties, methods and change signals.
class SniExport final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ category)
    Q_PROPERTY(QString Id READ id)
    Q_PROPERTY(QString Title READ title)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(int WindowId READ windowId)
    Q_PROPERTY(QString IconName READ noName)
    Q_PROPERTY(SniIconList IconPixmap READ iconPixmap)
    Q_PROPERTY(QString OverlayIconName READ noName)
    Q_PROPERTY(SniIconList OverlayIconPixmap READ noIcons)
    Q_PROPERTY(QString AttentionIconName READ noName)
    Q_PROPERTY(SniIconList AttentionIconPixmap READ noIcons)
    Q_PROPERTY(QString AttentionMovieName READ noName)
    Q_PROPERTY(SniToolTip ToolTip READ toolTip)
    Q_PROPERTY(bool ItemIsMenu READ itemIsMenu)
    Q_PROPERTY(QDBusObjectPath Menu READ menu)
    Q_PROPERTY(QString XAyatanaLabel READ label)
    Q_PROPERTY(QString XAyatanaLabelGuide READ noName)
    Q_PROPERTY(uint XAyatanaOrderingIndex READ orderingIndex)

public:
    // The item is also the parent, so the plain pointer back to it needs no check during the
    // item's life.
    explicit SniExport(SniStatusItem* item)
        : QObject(item)
        , item_(item)
    {
    }

    [[nodiscard]] QString category() const { return QStringLiteral("ApplicationStatus"); }
    [[nodiscard]] QString id() const { return item_->id(); }
    [[nodiscard]] QString title() const { return QStringLiteral("Kelvoy"); }
    [[nodiscard]] QString status() const { return QStringLiteral("Active"); }
    [[nodiscard]] int windowId() const { return 0; }
    [[nodiscard]] QString noName() const { return {}; }
    [[nodiscard]] SniIconList noIcons() const { return {}; }
    [[nodiscard]] SniIconList iconPixmap() const
    {
        // A null image gives an empty list rather than an icon of zero size.
        if (item_->image().isNull())
            return {};
        return { SniIcon::fromImage(item_->image()) };
    }
    // Hosts that show no label still show the countdown: it is the tooltip's body.
    [[nodiscard]] SniToolTip toolTip() const { return { QString(), {}, item_->toolTip(), item_->title() }; }
    // False, so a primary click calls Activate with the click's point instead of a menu.
    [[nodiscard]] bool itemIsMenu() const { return false; }
    [[nodiscard]] QDBusObjectPath menu() const
    {
        // An object path may not be empty, so an item without a menu names a path where nothing is
        // registered.
        return QDBusObjectPath(item_->menu() ? menuPath : QStringLiteral("/NO_DBUSMENU"));
    }
    [[nodiscard]] QString label() const { return item_->title(); }
    [[nodiscard]] uint orderingIndex() const { return 0; }

public Q_SLOTS:
    void Activate(int x, int y) { item_->activate(x, y); }
    // A middle click does nothing: the item has no second action.
    void SecondaryActivate(int, int) { }
    // Hosts that draw no dbusmenu (KDE may) ask the item to show its menu itself.
    void ContextMenu(int x, int y) { item_->popUpMenu(x, y); }

Q_SIGNALS:
    void NewTitle();
    // This signal and NewToolTip carry no value; the host has to read the property again.
    void NewIcon();
    void NewToolTip();
    void NewStatus(const QString& status);
    void XAyatanaNewLabel(const QString& label, const QString& guide);

private:
    SniStatusItem* item_;
};

SniStatusItem::SniStatusItem(const QString& id)
    : id_(id)
{
    registerSniTypes();
    // Counts the items made in this process, so both names differ for each. The first item of
    // process 4321 gets "kelvoy-sni-1" and "org.kde.StatusNotifierItem-4321-1".
    static int count = 0;
    ++count;
    connectionName_ = QStringLiteral("kelvoy-sni-%1").arg(count);
    serviceName_ = QStringLiteral("org.kde.StatusNotifierItem-%1-%2").arg(QCoreApplication::applicationPid()).arg(count);
    // Each item needs a connection of its own, because every item is exported at the same path and
    // a connection holds one object per path.
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName_);
    export_ = new SniExport(this);
    // The object goes up before the name is claimed, and the name before the watcher hears of it,
    // so a host that looks at once finds the item.
    bus.registerObject(itemPath, export_,
                       QDBusConnection::ExportAllProperties | QDBusConnection::ExportAllSlots
                           | QDBusConnection::ExportAllSignals);
    bus.registerService(serviceName_);
    watcher_ = new QDBusServiceWatcher(watcherService, bus,
                                       QDBusServiceWatcher::WatchForRegistration
                                           | QDBusServiceWatcher::WatchForUnregistration,
                                       this);
    connect(watcher_, &QDBusServiceWatcher::serviceRegistered, this, &SniStatusItem::registerWithWatcher);
    connect(watcher_, &QDBusServiceWatcher::serviceUnregistered, this, [this] { registered_ = false; });
    // The service watcher is connected before this first try, so a tray that starts in between is
    // still noticed.
    registerWithWatcher();
}

// The exported objects are children that QObject deletes only after this body, when the item's own
// members are gone. Taking them off the bus first keeps a host's call from reaching a
// half-destroyed item.
SniStatusItem::~SniStatusItem()
{
    QDBusConnection bus(connectionName_);
    bus.unregisterObject(itemPath);
    bus.unregisterObject(menuPath);
    bus.unregisterService(serviceName_);
    // Drops the name from Qt's list; the connection itself closes once the last QDBusConnection
    // object using it, such as `bus` here, is gone.
    QDBusConnection::disconnectFromBus(connectionName_);
}

bool SniStatusItem::watcherRuns()
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    // The connection is tested first, as interface() is null without one. A failed query reads as
    // false.
    return bus.isConnected() && bus.interface()->isServiceRegistered(watcherService).value();
}

void SniStatusItem::registerWithWatcher()
{
    // Asynchronous: a blocking call would stall the interface while the panel starts up.
    QDBusMessage call = QDBusMessage::createMethodCall(watcherService, watcherPath, watcherService,
                                                       QStringLiteral("RegisterStatusNotifierItem"));
    call << serviceName_;
    // Owned by the item, so a reply that comes after its destruction is not delivered.
    auto* pending = new QDBusPendingCallWatcher(QDBusConnection(connectionName_).asyncCall(call), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* done) {
        // Deleted later because it is still emitting this signal.
        done->deleteLater();
        // A failure, such as no watcher running, leaves the state as it was; the next try comes
        // when the service appears.
        if (done->isError())
            return;
        registered_ = true;
        Q_EMIT registeredWithWatcher();
    });
}

void SniStatusItem::activate(int x, int y)
{
    noteClick(clickPoint(x, y));
}

void SniStatusItem::popUpMenu(int x, int y)
{
    // The stored menu pointer turns null if its owner deletes the menu. popup() returns at once,
    // so the host's call is answered while the menu is open.
    if (menu())
        menu()->popup(clickPoint(x, y));
}

// Replaces the exporter as a whole, so item numbers start afresh. The old one leaves the path
// before it is deleted, which also frees the path for its successor. With null the path stays
// empty and the Menu property names the placeholder. The caller's QMenu is not deleted.
void SniStatusItem::setMenu(QMenu* menu)
{
    StatusItem::setMenu(menu);
    QDBusConnection bus(connectionName_);
    bus.unregisterObject(menuPath);
    delete menuExport_;
    menuExport_ = nullptr;
    if (!menu)
        return;
    menuExport_ = new DBusMenuExporter(*menu, this);
    bus.registerObject(menuPath, menuExport_, QDBusConnection::ExportAllContents);
}

void SniStatusItem::setImage(const QImage& image)
{
    keepImage(image);
    // Sent on each call, with no comparison against the previous image.
    Q_EMIT export_->NewIcon();
}

void SniStatusItem::setTitle(const QString& text, bool bold)
{
    // Compared before keepTitle overwrites the old text. A change of boldness alone is stored
    // without a signal.
    const bool changed = text != title();
    keepTitle(text, bold);
    if (!changed)
        return;
    Q_EMIT export_->XAyatanaNewLabel(text, QString());
    // The tooltip's body is the title, so it changes as well.
    Q_EMIT export_->NewToolTip();
}

void SniStatusItem::setToolTip(const QString& text)
{
    if (text == toolTip())
        return;
    keepToolTip(text);
    Q_EMIT export_->NewToolTip();
}

#include "sni_status_item.moc"
