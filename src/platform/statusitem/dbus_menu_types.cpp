/*
 * Writes and reads the menu protocol's structures as D-Bus arguments and registers them with
 * QtDBus. Each pair of operators must handle the fields in the same order, because the order and
 * types of the writes form the signature the other side expects. Registration has to come before a
 * value of these types is sent or received.
 */
#include "platform/statusitem/dbus_menu_types.h"

#include <QDBusMetaType>

QDBusArgument& operator<<(QDBusArgument& out, const DBusMenuItem& item)
{
    out.beginStructure();
    out << item.id << item.properties;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, DBusMenuItem& item)
{
    in.beginStructure();
    in >> item.id >> item.properties;
    in.endStructure();
    return in;
}

QDBusArgument& operator<<(QDBusArgument& out, const DBusMenuLayoutItem& item)
{
    out.beginStructure();
    out << item.id << item.properties;
    // The array is declared as holding variants, so its signature is "av" even with no children. A
    // structure that held itself directly would have no finite signature; the variant ends it at
    // each level.
    out.beginArray(qMetaTypeId<QDBusVariant>());
    for (const DBusMenuLayoutItem& child : item.children)
        out << QDBusVariant(QVariant::fromValue(child));
    out.endArray();
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, DBusMenuLayoutItem& item)
{
    in.beginStructure();
    in >> item.id >> item.properties;
    // Drops what the target held before, as the loop below only appends.
    item.children.clear();
    in.beginArray();
    while (!in.atEnd()) {
        QDBusVariant child;
        in >> child;
        // The variant's content arrives still marshalled, as a QDBusArgument; the cast calls this
        // operator again for the child, and so on down the tree.
        item.children.append(qdbus_cast<DBusMenuLayoutItem>(child.variant().value<QDBusArgument>()));
    }
    in.endArray();
    in.endStructure();
    return in;
}

QDBusArgument& operator<<(QDBusArgument& out, const DBusMenuEvent& event)
{
    out.beginStructure();
    out << event.id << event.eventId << event.data << event.timestamp;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, DBusMenuEvent& event)
{
    in.beginStructure();
    in >> event.id >> event.eventId >> event.data >> event.timestamp;
    in.endStructure();
    return in;
}

QDBusArgument& operator<<(QDBusArgument& out, const DBusMenuItemKeys& keys)
{
    out.beginStructure();
    out << keys.id << keys.names;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, DBusMenuItemKeys& keys)
{
    in.beginStructure();
    in >> keys.id >> keys.names;
    in.endStructure();
    return in;
}

void registerDBusMenuTypes()
{
    // A static's initialiser runs once, even if several threads call at the same time, so later
    // calls cost nothing.
    static const bool registered = [] {
        qDBusRegisterMetaType<DBusMenuItem>();
        // A list's signature is built from its element's, so the element type is registered too.
        qDBusRegisterMetaType<DBusMenuItemList>();
        qDBusRegisterMetaType<DBusMenuLayoutItem>();
        qDBusRegisterMetaType<DBusMenuEvent>();
        qDBusRegisterMetaType<DBusMenuEventList>();
        qDBusRegisterMetaType<DBusMenuItemKeys>();
        qDBusRegisterMetaType<DBusMenuItemKeysList>();
        qDBusRegisterMetaType<QList<int>>();
        return true;
    }();
    Q_UNUSED(registered);
}
