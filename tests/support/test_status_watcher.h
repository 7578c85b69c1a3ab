#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QStringList>

// A tray host's watcher, as a panel runs one: records each item that registers.
class TestWatcher final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered)
public:
    QStringList items;
    [[nodiscard]] bool hostRegistered() const { return true; }
public Q_SLOTS:
    void RegisterStatusNotifierItem(const QString& service) { items.append(service); }
};

// Runs the watcher on a connection of its own, as a separate panel process would.
class WatcherOnBus {
public:
    WatcherOnBus()
    {
        QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, name_);
        bus.registerObject(QStringLiteral("/StatusNotifierWatcher"), &watcher, QDBusConnection::ExportAllContents);
        start();
    }
    ~WatcherOnBus()
    {
        stop();
        QDBusConnection::disconnectFromBus(name_);
    }
    void start() { QDBusConnection(name_).registerService(service()); }
    void stop() { QDBusConnection(name_).unregisterService(service()); }

    TestWatcher watcher;

private:
    static QString service() { return QStringLiteral("org.kde.StatusNotifierWatcher"); }
    QString name_ = QStringLiteral("test-watcher");
};
