#pragma once

#include "base/date.h"
#include "sources/google_endpoints.h"
#include "sources/google_tokens.h"

#include <QJsonObject>
#include <QList>
#include <QStringList>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <functional>
#include <utility>

class Defaults;
class GoogleAccounts;
class QNetworkAccessManager;

// Signs Google accounts in through the user's browser (the authorisation-code flow for
// installed applications, with PKCE S256 and a loopback redirect) and keeps access tokens fresh.
// Tokens are stored through `GoogleAccounts` and never written anywhere else, logged or shown.
class GoogleOAuth final {
public:
    // Opens a link in the user's browser; the outcome is not checked.
    using OpenURL = std::function<void(const QUrl&)>;
    using Clock = std::function<Date()>;
    using Form = QList<std::pair<QString, QString>>;

    static inline const QStringList scopes{
        QStringLiteral("https://www.googleapis.com/auth/calendar.events"),
        QStringLiteral("https://www.googleapis.com/auth/calendar.readonly"),
        QStringLiteral("https://www.googleapis.com/auth/userinfo.email"),
        QStringLiteral("openid"),
    };
    static constexpr std::chrono::seconds signInWait{300};

    GoogleOAuth(GoogleAccounts& accounts, const Defaults& defaults, QNetworkAccessManager& network,
                OpenURL open, Clock clock = &Date::now);

    // The whole browser sign-in; the returned tokens carry the address and are already stored.
    QCoro::Task<GoogleTokens> signIn();
    // A new access token and expiry for the tokens, already stored.
    QCoro::Task<GoogleTokens> refresh(GoogleTokens tokens);

    [[nodiscard]] GoogleEndpoints endpoints() const;
    [[nodiscard]] QNetworkAccessManager& network() const { return network_; }
    [[nodiscard]] Date now() const { return clock_(); }

    // A random text of unreserved URL characters from the system's secure generator.
    static QString random(int length);
    // The PKCE S256 code challenge of a verifier: base64url of its SHA-256, unpadded.
    static QString s256(const QString& verifier);
    // The body of a form POST: values percent-encoded except letters, digits and "-._~".
    static QByteArray formBody(const Form& form);

private:
    QCoro::Task<GoogleTokens> exchange(QString code, QString verifier, QString redirectURI);
    QCoro::Task<QJsonObject> postToken(Form form);
    QCoro::Task<QString> fetchEmail(QString accessToken);
    [[nodiscard]] Date expiry(const QJsonObject& answer) const;

    GoogleAccounts& accounts_;
    const Defaults& defaults_;
    QNetworkAccessManager& network_;
    OpenURL open_;
    Clock clock_;
};
