#include "sources/google_tokens.h"

QJsonObject GoogleTokens::toJson() const
{
    QJsonObject object{{QStringLiteral("accessToken"), accessToken},
                       {QStringLiteral("refreshToken"), refreshToken},
                       {QStringLiteral("expiry"), expiry.secondsSinceReference()}};
    if (email)
        object.insert(QStringLiteral("email"), *email);
    return object;
}

std::optional<GoogleTokens> GoogleTokens::fromJson(const QJsonValue& value)
{
    const QJsonObject object = value.toObject();
    const QJsonValue access = object.value(QStringLiteral("accessToken"));
    const QJsonValue refresh = object.value(QStringLiteral("refreshToken"));
    const QJsonValue expiry = object.value(QStringLiteral("expiry"));
    const QJsonValue email = object.value(QStringLiteral("email"));
    if (!value.isObject() || !access.isString() || !refresh.isString() || !expiry.isDouble())
        return std::nullopt;
    GoogleTokens tokens{access.toString(), refresh.toString(), Date(expiry.toDouble()), {}};
    if (email.isString())
        tokens.email = email.toString();
    else if (!email.isUndefined() && !email.isNull())
        return std::nullopt;
    return tokens;
}
