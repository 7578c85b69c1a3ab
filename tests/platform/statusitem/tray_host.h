/*
 * Plays the panel in the status item tests: each method call goes out asynchronously on a named
 * bus connection and the event loop turns until the reply or the time limit comes. Property reads
 * are built on the same call.
 */
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QTest>

constexpr int waitMs = 5000;

// The host's side: reads the item's properties and calls its methods, without blocking the
// event loop that serves the item.
class Host {
public:
    explicit Host(QString service, QString path = QStringLiteral("/StatusNotifierItem"))
        : service_(std::move(service))
        , path_(std::move(path))
    {
        // The path makes the name unique per object, so hosts for two paths can live side by side;
        // two for the same path would share one connection.
        bus_ = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("test-host") + path_);
    }
    ~Host() { QDBusConnection::disconnectFromBus(QStringLiteral("test-host") + path_); }

    QDBusMessage call(const QString& interface, const QString& method, const QVariantList& args)
    {
        QDBusMessage message = QDBusMessage::createMethodCall(service_, path_, interface, method);
        message.setArguments(args);
        QDBusPendingCallWatcher pending(bus_.asyncCall(message));
        if (!QTest::qWaitFor([&] { return pending.isFinished(); }, waitMs))
            return {};
        return pending.reply();
    }
    QVariant property(const QString& name, const QString& interface = QStringLiteral("org.kde.StatusNotifierItem"))
    {
        const QDBusMessage reply = call(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                                        { interface, name });
        if (reply.type() != QDBusMessage::ReplyMessage)
            return {};
        // Get wraps the value in a D-Bus variant, which has to be opened first.
        return reply.arguments().value(0).value<QDBusVariant>().variant();
    }
    QDBusConnection& bus() { return bus_; }

private:
    QString service_;
    QString path_;
    // QDBusConnection has no default constructor, so this unconnected one holds the place until
    // the constructor's body runs.
    QDBusConnection bus_ { QString() };
};

