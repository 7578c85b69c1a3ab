#pragma once

#include "base/date.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// One signed-in Google account: what a request needs and what names the account.
struct GoogleTokens {
    QString accessToken;
    QString refreshToken;
    // When the access token counts as expired (a minute before Google's own deadline).
    Date expiry;
    // The address Google gave; it identifies the account everywhere else.
    std::optional<QString> email;

    bool operator==(const GoogleTokens&) const = default;

    [[nodiscard]] QJsonObject toJson() const;
    // Fails whole when a token or the expiry is missing or of another type.
    static std::optional<GoogleTokens> fromJson(const QJsonValue& value);
};
