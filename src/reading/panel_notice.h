#pragma once

#include <QString>

#include <optional>

// One notice above the today panel's events: an account to sign in again, a trip, or a meeting
// that others moved or cancelled. Identified by `id`, which is also the key of its dismissal.
struct PanelNotice {
    enum class Kind { trip, moved, cancelled, account };

    QString id;
    Kind kind = Kind::account;
    QString label;  // the short heading
    QString text;   // the main line
    std::optional<QString> action; // the button's title
    std::optional<QString> detail; // shown after the main line

    bool operator==(const PanelNotice&) const = default;
};
