#pragma once

#include "platform/statusitem/dbus_menu_types.h"

#include <QDBusContext>
#include <QHash>
#include <QObject>
#include <QPointer>

class QAction;
class QMenu;

// Shows a QMenu to the desktop over the com.canonical.dbusmenu protocol, as GNOME's
// AppIndicator extension and KDE's tray read a tray item's menu: the menu is item 0, each of
// its actions (and their submenus' actions) an item of its own with a number that stays for
// the action's life. Opening a menu there runs its `aboutToShow` here, so it validates its items
// as it would on screen; a click triggers the action. Register it on a connection with
// ExportAllContents.
class DBusMenuExporter final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.canonical.dbusmenu")
    Q_PROPERTY(uint Version READ version)
    Q_PROPERTY(QString TextDirection READ textDirection)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(QStringList IconThemePath READ iconThemePath)

public:
    explicit DBusMenuExporter(QMenu& menu, QObject* parent = nullptr);

    [[nodiscard]] uint version() const { return 3; }
    [[nodiscard]] QString textDirection() const { return QStringLiteral("ltr"); }
    [[nodiscard]] QString status() const { return QStringLiteral("normal"); }
    [[nodiscard]] QStringList iconThemePath() const { return {}; }

public Q_SLOTS:
    uint GetLayout(int parentId, int recursionDepth, const QStringList& propertyNames, DBusMenuLayoutItem& layout);
    QList<DBusMenuItem> GetGroupProperties(const QList<int>& ids, const QStringList& propertyNames);
    QDBusVariant GetProperty(int id, const QString& name);
    void Event(int id, const QString& eventId, const QDBusVariant& data, uint timestamp);
    QList<int> EventGroup(const QList<DBusMenuEvent>& events);
    bool AboutToShow(int id);
    QList<int> AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors);

Q_SIGNALS:
    void ItemsPropertiesUpdated(const QList<DBusMenuItem>& updatedProps, const QList<DBusMenuItemKeys>& removedProps);
    void LayoutUpdated(uint revision, int parent);
    void ItemActivationRequested(int id, uint timestamp);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    [[nodiscard]] int idOf(QAction* action);
    [[nodiscard]] QAction* action(int id) const;
    // The menu item `id` opens: the whole menu for 0.
    [[nodiscard]] QMenu* menuOf(int id) const;
    [[nodiscard]] QVariantMap properties(int id, const QStringList& names);
    DBusMenuLayoutItem layoutOf(int id, int depth, const QStringList& names);
    bool handle(int id, const QString& eventId);
    void watch(QMenu* menu);
    void layoutChanged();
    void refuse(int id);

    QPointer<QMenu> menu_;
    QHash<QAction*, int> ids_;
    QHash<int, QPointer<QAction>> actions_;
    int nextId_ = 1;
    uint revision_ = 1;
    bool layoutSignalPending_ = false;
    // Whether an item changed since the last time a menu was about to show.
    bool changed_ = false;
};
