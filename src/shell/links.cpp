/*
 * Reads a link in two independent parts, the action from its host and the event from its query, so
 * an action can come without an id.
 */
#include "shell/links.h"

#include <QUrlQuery>

namespace Links {

namespace {

std::optional<QString> idOf(const QUrl& link)
{
    const QUrlQuery query(link);
    if (!query.hasQueryItem(QStringLiteral("id")))
        return std::nullopt;
    const QString id = query.queryItemValue(QStringLiteral("id"), QUrl::FullyDecoded);
    // An empty "id=" counts as no id, so callers need not test for an empty string.
    return id.isEmpty() ? std::nullopt : std::optional(id);
}

Route::Action actionFor(const QString& host)
{
    using Action = Route::Action;
    if (host == QLatin1String("join"))
        return Action::join;
    if (host == QLatin1String("directions"))
        return Action::directions;
    if (host == QLatin1String("week"))
        return Action::week;
    if (host == QLatin1String("month"))
        return Action::month;
    if (host == QLatin1String("year"))
        return Action::year;
    // An unknown or missing host still opens something; only a foreign scheme yields `ignore`.
    return Action::panel;
}

} // namespace

Route route(const QUrl& link)
{
    if (link.scheme() != QLatin1String("kelvoy"))
        return {};
    return {actionFor(link.host()), idOf(link)};
}

} // namespace Links
