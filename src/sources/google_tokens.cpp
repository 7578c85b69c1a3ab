/*
 * Writes one account's tokens as a JSON object and reads them back; both directions use the same
 * keys, so a key renamed in one must be renamed in the other.
 */
#include "sources/google_tokens.h"

#include "core/json_reader.h"

QJsonObject GoogleTokens::toJson() const
{
    QJsonObject object{{QStringLiteral("accessToken"), accessToken},
                       {QStringLiteral("refreshToken"), refreshToken},
                       {QStringLiteral("expiry"), JsonWriter::date(expiry)}};
    JsonWriter::insertOptional(object, QStringLiteral("email"), email);
    return object;
}

std::optional<GoogleTokens> GoogleTokens::fromJson(const QJsonValue& value)
{
    JsonReader reader(value);
    GoogleTokens tokens{reader.string(QStringLiteral("accessToken")),
                        reader.string(QStringLiteral("refreshToken")),
                        reader.date(QStringLiteral("expiry")),
                        reader.optionalString(QStringLiteral("email"))};
    // The reads above run to the end even after one fails; this single check then rejects the
    // whole value.
    if (!reader.ok())
        return std::nullopt;
    return tokens;
}
