#pragma once

#include "sources/google_tokens.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <optional>

class GoogleOAuth;

// Authorised requests for one account, made for one use (a pass over the account's calendars,
// one edit). It refreshes the access token when it has expired or Google rejects it; the
// refreshed tokens are stored by the refresh, so the next session starts from them.
class GoogleSession final {
public:
    GoogleSession(GoogleOAuth& oauth, QString email, GoogleTokens tokens);

    // The stored address, or the empty text when the stored tokens have none.
    [[nodiscard]] const QString& email() const { return email_; }
    [[nodiscard]] const GoogleTokens& tokens() const { return tokens_; }
    [[nodiscard]] GoogleOAuth& oauth() const { return oauth_; }

    // The body of an answer in 200…299. Throws `GoogleHTTPError` for any other status (a 401
    // after one refresh included), the refresh's errors, and `NetworkFailure`.
    QCoro::Task<QByteArray> request(QUrl url, QByteArray method,
                                    std::optional<QByteArray> json = std::nullopt);

private:
    GoogleOAuth& oauth_;
    QString email_;
    GoogleTokens tokens_;
};
