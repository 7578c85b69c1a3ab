#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// What a "kelvoy" link asks for. Links of any other scheme ask for nothing.
namespace Links {

struct Route {
    enum class Action { ignore, panel, join, directions, week, month, year };
    Action action = Action::ignore;
    // The "id" query item: an event identifier, percent-decoded.
    std::optional<QString> id;
    bool operator==(const Route&) const = default;
};

Route route(const QUrl& link);

} // namespace Links
