/*
 * Builds the links as a fixed prefix plus the encoded event id, so that each link taking an id
 * encodes it in the same way.
 */
#include "widget/shared/widget_links.h"

#include <QUrl>

namespace WidgetLinks {

// "a b-1" becomes "a%20b%2D1".
QString encodedId(const QString& id)
{
    // Qt keeps "-._~" unless asked to encode them too.
    return QString::fromLatin1(QUrl::toPercentEncoding(id, {}, "-._~"));
}

QString join(const QString& id)
{
    return QStringLiteral("kelvoy://join?id=") + encodedId(id);
}

QString directions(const QString& id)
{
    return QStringLiteral("kelvoy://directions?id=") + encodedId(id);
}

QString week(const QString& id)
{
    return QStringLiteral("kelvoy://week?id=") + encodedId(id);
}

QString week()
{
    return QStringLiteral("kelvoy://week");
}

QString forAction(const WidgetDay::Action& action, const QString& id)
{
    // Any kind other than join gets the directions link, so a new kind would need its own case
    // here.
    return action.kind == WidgetDay::Action::Kind::join ? join(id) : directions(id);
}

} // namespace WidgetLinks
