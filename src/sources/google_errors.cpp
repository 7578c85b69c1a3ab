/*
 * Turns failed Google requests into short texts and names. `GoogleHTTPError` takes its description
 * from Google's JSON message, or else from the reason phrase, and keeps a shortened copy of the
 * body. `GoogleErrors` sorts a stored exception by rethrowing it and catching by type.
 */
#include "sources/google_errors.h"

#include "base/network_error.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>

namespace {

// Google's JSON error answers carry {"error": {"code": …, "message": "…"}}.
QString googleMessage(const QByteArray& body)
{
    // A body that is not JSON, or has another shape, falls through the chain as empty objects and
    // ends as an empty text; nothing throws.
    const QJsonValue error = QJsonDocument::fromJson(body).object().value(QStringLiteral("error"));
    const QJsonValue message = error.toObject().value(QStringLiteral("message"));
    return message.isString() ? message.toString() : QString();
}

QString describe(int status, const QByteArray& body, const QString& reason)
{
    QString message = googleMessage(body);
    if (message.isEmpty())
        message = reason;
    return QStringLiteral("Google Calendar %1: %2")
        .arg(status)
        .arg(GoogleText::firstCharacters(message));
}

} // namespace

GoogleHTTPError::GoogleHTTPError(int status, const QByteArray& body, const QString& reason)
    : DescribedError(describe(status, body, reason)),
      status_(status),
      body_(GoogleText::firstCharacters(GoogleText::utf8OrEmpty(body)))
{
}

namespace GoogleErrors {

QString kind(const std::exception_ptr& error)
{
    // Rethrowing a null pointer is undefined, so it is answered beforehand.
    if (!error)
        return QStringLiteral("error");
    try {
        std::rethrow_exception(error);
    } catch (const GoogleSignInExpired&) {
        return QStringLiteral("sign-in expired");
    } catch (const GoogleHTTPError& http) {
        return QStringLiteral("http ") + QString::number(http.status());
    } catch (const NetworkFailure& network) {
        return QStringLiteral("network ") + QString::number(network.code());
    } catch (...) {
        return QStringLiteral("error");
    }
}

bool signInExpired(const std::exception_ptr& error)
{
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const GoogleSignInExpired&) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace GoogleErrors

namespace GoogleText {

QString utf8OrEmpty(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // `decode` works only when its result becomes a `QString`, so `hasError` has to be asked
    // afterwards. Being stateless, the decoder counts a sequence cut off at the end as an error.
    QString text = decoder.decode(bytes);
    return decoder.hasError() ? QString() : text;
}

QString firstCharacters(const QString& text, qsizetype count)
{
    // Characters, not UTF-16 units: a cut never splits a surrogate pair.
    qsizetype end = 0;
    // With `count` 2, a letter followed by an emoji of two units is cut after three units.
    for (qsizetype taken = 0; end < text.size() && taken < count; ++taken)
        end += text.at(end).isHighSurrogate() && end + 1 < text.size() ? 2 : 1;
    return text.left(end);
}

} // namespace GoogleText
