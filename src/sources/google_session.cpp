/*
 * Sends authorised requests for one account and renews its access token on the way: beforehand
 * when its time is up, and once more when Google rejects it. Renewed tokens replace `tokens_`, so
 * later requests start from them.
 */
#include "sources/google_session.h"

#include "sources/google_errors.h"
#include "sources/google_http.h"
#include "sources/google_oauth.h"

GoogleSession::GoogleSession(GoogleOAuth& oauth, QString email, GoogleTokens tokens)
    : oauth_(oauth), email_(std::move(email)), tokens_(std::move(tokens))
{
}

QCoro::Task<QByteArray> GoogleSession::request(QUrl url, QByteArray method,
                                               std::optional<QByteArray> json)
{
    if (tokens_.expiry <= oauth_.now())
        tokens_ = co_await oauth_.refresh(tokens_);
    for (int attempt = 1;; ++attempt) {
        // Built anew in each round, so that the second try carries the renewed token.
        QNetworkRequest request(url);
        request.setRawHeader(QByteArrayLiteral("Authorization"),
                             "Bearer " + tokens_.accessToken.toUtf8());
        if (json)
            request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        const GoogleHttp::Answer answer = co_await GoogleHttp::send(
            oauth_.network(), request, method, json.value_or(QByteArray()), GoogleHttp::apiTimeout);
        // A token can be revoked before its expiry, hence one renewal; a second 401 falls through
        // to the throw.
        if (answer.status == 401 && attempt == 1) {
            tokens_ = co_await oauth_.refresh(tokens_);
            continue;
        }
        if (answer.status >= 200 && answer.status <= 299)
            co_return answer.body;
        throw GoogleHTTPError(answer.status, answer.body, answer.reason);
    }
}
