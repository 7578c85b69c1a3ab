/*
 * Runs the browser sign-in and the later renewals. `signIn` opens the link, waits on a loopback
 * listener for the code, trades it for tokens in `exchange`, asks `fetchEmail` whose they are and
 * only then stores them; `refresh` renews the access token and updates the stored entry. Both
 * token requests go through `postToken`, which turns a refused grant into `GoogleSignInExpired`
 * and other refusals into a `KelvoyError`. The client file and the endpoints are looked up at each
 * use, not kept.
 */
#include "sources/google_oauth.h"

#include "base/folders.h"
#include "base/kelvoy_error.h"
#include "sources/google_accounts.h"
#include "sources/google_client.h"
#include "sources/google_errors.h"
#include "sources/google_http.h"
#include "sources/loopback_server.h"

#include <QCryptographicHash>
#include <QDir>
#include <QNetworkAccessManager>
#include <QRandomGenerator>

namespace {

// Gives the client or throws the sentence meant for the user, so callers need no check of their
// own. A missing file and an unusable one get different sentences.
GoogleClient bundledClient()
{
    const GoogleClientLookup found = GoogleClient::find();
    if (found.client)
        return *found.client;
    // Nothing is built in: the user brings the client, and learns here where it goes, written
    // from the home folder as the README writes it, so it fits where the sentence shows.
    if (found.malformedPath.isEmpty()) {
        const QString path = Folders::config() + QLatin1Char('/') + GoogleClient::fileName;
        // The closing slash makes only whole folder names match: with the home folder "/home/a",
        // the path "/home/ab/x" stays as it is.
        const QString home = QDir::homePath() + QLatin1Char('/');
        throw KelvoyError(QStringLiteral("Google sign-in isn't set up in this build. To set it up, save a Google "
                                         "OAuth client's ID and secret as %1.")
                              .arg(path.startsWith(home) ? QStringLiteral("~/") + path.mid(home.size()) : path));
    }
    throw KelvoyError(QStringLiteral("The Google sign-in file %1 is malformed: it needs a JSON object "
                                     "of texts with a non-empty \"ClientID\".")
                          .arg(found.malformedPath));
}

// Forms and queries are built outside the coroutines: GCC 12 mishandles the initialiser lists'
// temporaries across a suspension point.
GoogleOAuth::Form exchangeForm(const GoogleClient& client, const QString& code,
                               const QString& verifier, const QString& redirectURI)
{
    // `redirect_uri` must equal the one in the authorisation link, and `code_verifier` must be the
    // text whose hash went there as the challenge; otherwise Google refuses the code.
    return {
        {QStringLiteral("client_id"), client.id},
        {QStringLiteral("client_secret"), client.secret},
        {QStringLiteral("code"), code},
        {QStringLiteral("code_verifier"), verifier},
        {QStringLiteral("grant_type"), QStringLiteral("authorization_code")},
        {QStringLiteral("redirect_uri"), redirectURI},
    };
}

GoogleOAuth::Form refreshForm(const GoogleClient& client, const QString& refreshToken)
{
    return {
        {QStringLiteral("client_id"), client.id},
        {QStringLiteral("client_secret"), client.secret},
        {QStringLiteral("refresh_token"), refreshToken},
        {QStringLiteral("grant_type"), QStringLiteral("refresh_token")},
    };
}

// A query in the authorisation link: names and values percent-encoded, a blank as %20.
QString queryText(const GoogleOAuth::Form& items)
{
    QStringList pairs;
    // Colons and slashes, as in the redirect address, may stand in a query; "&", "=" and "+"
    // inside a value are encoded, so they are not read as separators or blanks.
    for (const auto& [name, value] : items)
        pairs.append(QString::fromLatin1(QUrl::toPercentEncoding(name) + '='
                                         + QUrl::toPercentEncoding(value, ":/")));
    return pairs.join(QLatin1Char('&'));
}

// What the token endpoint said went wrong, from its JSON answer; never the raw page.
QString tokenFailure(const GoogleHttp::Answer& answer)
{
    // A body that is not JSON gives an empty object, so the loop finds nothing and the result is,
    // for example, "status 502".
    const QJsonObject object = QJsonDocument::fromJson(answer.body).object();
    for (const QString& key : {QStringLiteral("error_description"), QStringLiteral("error")}) {
        const QJsonValue value = object.value(key);
        if (value.isString() && !value.toString().isEmpty())
            return GoogleText::firstCharacters(value.toString());
    }
    return QStringLiteral("status %1").arg(answer.status);
}

QUrl authorisationLink(QUrl link, const GoogleClient& client, const QString& redirectURI,
                       const QString& challenge, const QString& state)
{
    // "offline" together with "consent" makes Google issue a refresh token even to an account that
    // has agreed before; `exchange` fails without one. "select_account" lets the user pick another
    // account than the one the browser is signed in to.
    link.setQuery(queryText({
                      {QStringLiteral("client_id"), client.id},
                      {QStringLiteral("redirect_uri"), redirectURI},
                      {QStringLiteral("response_type"), QStringLiteral("code")},
                      {QStringLiteral("scope"), GoogleOAuth::scopes.join(QLatin1Char(' '))},
                      {QStringLiteral("code_challenge"), challenge},
                      {QStringLiteral("code_challenge_method"), QStringLiteral("S256")},
                      {QStringLiteral("state"), state},
                      {QStringLiteral("access_type"), QStringLiteral("offline")},
                      {QStringLiteral("prompt"), QStringLiteral("select_account consent")},
                  }),
                  QUrl::TolerantMode);
    return link;
}

std::optional<QString> stringOf(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? std::optional(value.toString()) : std::nullopt;
}

} // namespace

// The accounts, settings and network manager are held by reference and must outlive this object
// and its running coroutines.
GoogleOAuth::GoogleOAuth(GoogleAccounts& accounts, const Defaults& defaults,
                         QNetworkAccessManager& network, OpenURL open, Clock clock)
    : accounts_(accounts),
      defaults_(defaults),
      network_(network),
      open_(std::move(open)),
      clock_(std::move(clock))
{
}

GoogleEndpoints GoogleOAuth::endpoints() const
{
    return GoogleEndpoints::from(defaults_);
}

QCoro::Task<GoogleTokens> GoogleOAuth::signIn()
{
    // Read first, so that a missing client throws before a listener or a browser page is opened.
    const GoogleClient client = bundledClient();
    // PKCE allows a verifier of 43 to 128 characters.
    const QString verifier = random(64);
    const QString state = random(32);
    // Owned here, so every way out of the sign-in closes the listener.
    const std::unique_ptr<LoopbackServer> server = LoopbackServer::start(state);

    // The listener has to run by now: its address is part of the link, and the browser may come
    // back at once.
    open_(authorisationLink(endpoints().auth(), client, server->redirectURI(), s256(verifier), state));

    const LoopbackServer::Callback callback = co_await server->waitForCallback(signInWait);
    GoogleTokens tokens = co_await exchange(callback.code, verifier, server->redirectURI());
    // Every failure of the address look-up, a network one included, ends in the same sentence, and
    // the tokens are dropped unsaved.
    try {
        tokens.email = co_await fetchEmail(tokens.accessToken);
    } catch (const std::exception&) {
        throw KelvoyError(QStringLiteral("Signed in, but Google didn't say which account. Try again."));
    }
    // Returned tokens are promised to be stored, so a failed save fails the whole sign-in.
    if (!accounts_.replaceOrAppend(tokens))
        throw KelvoyError(QStringLiteral("Signed in, but the keyring couldn't be read, so the account wasn't saved. Try again."));
    co_return tokens;
}

// The texts are taken by value, since a reference could dangle once the coroutine is suspended.
// The address is left empty for `signIn` to fill in.
QCoro::Task<GoogleTokens> GoogleOAuth::exchange(QString code, QString verifier, QString redirectURI)
{
    const QJsonObject answer = co_await postToken(exchangeForm(bundledClient(), code, verifier, redirectURI));
    const auto access = stringOf(answer, QStringLiteral("access_token"));
    const auto refresh = stringOf(answer, QStringLiteral("refresh_token"));
    // A refresh token is required here, unlike in `refresh`, where the account already has one.
    if (answer.isEmpty() || !access || !refresh)
        throw KelvoyError(QStringLiteral("Google didn't return a sign-in. Try again."));
    co_return GoogleTokens{*access, *refresh, expiry(answer), std::nullopt};
}

// Works on its own copy: the address stays, and so does the refresh token unless the answer brings
// a new one. A failed request throws before `update`, leaving the stored entry as it was.
QCoro::Task<GoogleTokens> GoogleOAuth::refresh(GoogleTokens tokens)
{
    const QJsonObject answer = co_await postToken(refreshForm(bundledClient(), tokens.refreshToken));
    if (auto access = stringOf(answer, QStringLiteral("access_token")))
        tokens.accessToken = *access;
    // Google may rotate the refresh token and revoke the old one, so a new one is kept.
    if (auto refresh = stringOf(answer, QStringLiteral("refresh_token")); refresh && !refresh->isEmpty())
        tokens.refreshToken = *refresh;
    tokens.expiry = expiry(answer);
    accounts_.update(tokens);
    co_return tokens;
}

QCoro::Task<QJsonObject> GoogleOAuth::postToken(Form form)
{
    QNetworkRequest request(endpoints().token());
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("application/x-www-form-urlencoded"));
    const GoogleHttp::Answer answer = co_await GoogleHttp::send(
        network_, request, QByteArrayLiteral("POST"), formBody(form), GoogleHttp::authTimeout);
    if (answer.status != 200) {
        // Google reports a revoked or expired refresh token, or a spent code, as "invalid_grant".
        // It gets a type of its own because `GoogleErrors::signInExpired` tells it from other
        // failures by type.
        if (GoogleText::utf8OrEmpty(answer.body).contains(QLatin1String("invalid_grant")))
            throw GoogleSignInExpired();
        throw KelvoyError(QStringLiteral("Google sign-in failed: ") + tokenFailure(answer));
    }
    // Text that is not JSON throws; JSON other than an object becomes an empty object, which
    // `exchange` rejects.
    co_return GoogleHttp::json(answer.body).object();
}

QCoro::Task<QString> GoogleOAuth::fetchEmail(QString accessToken)
{
    QNetworkRequest request(endpoints().userInfo());
    request.setRawHeader(QByteArrayLiteral("Authorization"), "Bearer " + accessToken.toUtf8());
    const GoogleHttp::Answer answer = co_await GoogleHttp::send(
        network_, request, QByteArrayLiteral("GET"), {}, GoogleHttp::authTimeout);
    // The status is not consulted: what counts is whether the answer holds an "email" text.
    // `signIn` replaces the message thrown here with its own.
    const auto email = stringOf(GoogleHttp::json(answer.body).object(), QStringLiteral("email"));
    if (!email)
        throw KelvoyError(QStringLiteral("No address"));
    co_return *email;
}

Date GoogleOAuth::expiry(const QJsonObject& answer) const
{
    // An "expires_in" of 3600 gives now plus 3540 seconds, the same as a missing or non-numeric
    // one. A lifetime under 60 gives a moment already past, so the next request refreshes first.
    const QJsonValue expiresIn = answer.value(QStringLiteral("expires_in"));
    // A minute's margin: the token counts as expired before Google's own deadline.
    return now() + (expiresIn.isDouble() ? expiresIn.toDouble() - 60 : 3540);
}

QString GoogleOAuth::random(int length)
{
    static const QByteArray alphabet =
        QByteArrayLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~");
    // Bytes from 198 up are drawn again, so each of the 66 characters is equally likely.
    const int limit = 256 / alphabet.size() * alphabet.size();
    QString text;
    while (text.size() < length) {
        const int byte = static_cast<int>(QRandomGenerator::system()->generate() & 0xFF);
        // Byte 70 gives 70 % 66 = 4, an "E". Each character has three bytes in 0…197; taking
        // 198…255 as well would give the first 58 characters a fourth.
        if (byte < limit)
            text.append(QLatin1Char(alphabet.at(byte % alphabet.size())));
    }
    return text;
}

QString GoogleOAuth::s256(const QString& verifier)
{
    // The 32 bytes of the hash become 43 characters. Google compares this exact form, so ordinary
    // base64 or a trailing "=" would not match.
    return QString::fromLatin1(QCryptographicHash::hash(verifier.toUtf8(), QCryptographicHash::Sha256)
                                   .toBase64(QByteArray::Base64UrlEncoding
                                             | QByteArray::OmitTrailingEquals));
}

QByteArray GoogleOAuth::formBody(const Form& form)
{
    QByteArrayList pairs;
    // Keys go in unencoded, so they must be plain names such as "client_id". In a value a blank
    // becomes %20 and a plus %2B, since a bare plus would be read as a blank.
    for (const auto& [key, value] : form)
        pairs.append(key.toUtf8() + '=' + QUrl::toPercentEncoding(value));
    return pairs.join('&');
}
