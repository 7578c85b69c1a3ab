#pragma once

#include "platform/statusitem/status_item.h"

class DBusMenuExporter;
class QDBusServiceWatcher;
class SniExport;

// A tray item over the desktop's StatusNotifierItem protocol: its own session-bus connection
// owns "org.kde.StatusNotifierItem-<pid>-<n>" with the item at "/StatusNotifierItem" and
// registers that name with the StatusNotifierWatcher. It registers again whenever the watcher
// comes back (a panel restart), and leaves the tray when dropped (its connection closes). Its
// menu is at "/MenuBar" over com.canonical.dbusmenu, and pops up where the host asks.
class SniStatusItem final : public StatusItem {
    Q_OBJECT
public:
    explicit SniStatusItem(const QString& id);
    ~SniStatusItem() override;

    // Whether a StatusNotifierWatcher runs on the session bus.
    static bool watcherRuns();

    void setImage(const QImage& image) override;
    void setTitle(const QString& text, bool bold) override;
    void setToolTip(const QString& text) override;
    void setMenu(QMenu* menu) override;
    [[nodiscard]] bool isShowing() const override { return registered_; }

    [[nodiscard]] const QString& serviceName() const { return serviceName_; }
    [[nodiscard]] const QString& id() const { return id_; }

Q_SIGNALS:
    // The watcher accepted the item (again, after a restart).
    void registeredWithWatcher();

private:
    friend class SniExport;
    void registerWithWatcher();
    void activate(int x, int y);
    void popUpMenu(int x, int y);

    QString id_;
    QString connectionName_;
    QString serviceName_;
    SniExport* export_ = nullptr;
    DBusMenuExporter* menuExport_ = nullptr;
    QDBusServiceWatcher* watcher_ = nullptr;
    bool registered_ = false;
};
