/*
 * Runs one request to its end: a transport failure throws, while an error status is returned like
 * any other, so that callers can act on a 401 or read the body.
 */
#include "sources/google_http.h"

#include "base/network_error.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <qcoro/qcoronetworkreply.h>

#include <memory>

namespace GoogleHttp {

QCoro::Task<Answer> send(QNetworkAccessManager& network, QNetworkRequest request,
                         QByteArray method, QByteArray body, std::chrono::seconds timeout)
{
    // The time-out bounds the silence between bytes, not the whole transfer.
    request.setTransferTimeout(static_cast<int>(std::chrono::milliseconds(timeout).count()));
    // The deleter runs on every way out, exceptions included; it defers the deletion because the
    // coroutine may be resumed from one of the reply's own signals.
    const std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(
        network.sendCustomRequest(request, method, body),
        [](QNetworkReply* done) { done->deleteLater(); });
    co_await reply.get();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = reply->error();
    // Qt numbers transport and proxy failures below 200; above are answers it classified.
    const bool unanswered = error != QNetworkReply::NoError
        && (error < QNetworkReply::ContentAccessDenied || !status.isValid());
    // A 404 is Qt error 203 with a valid status and is returned; a refused connection is error 1
    // and throws.
    if (unanswered)
        throw NetworkFailure(error);
    co_return Answer{status.toInt(),
                     reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString(),
                     reply->readAll()};
}

QJsonDocument json(const QByteArray& body)
{
    QJsonParseError error;
    QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        throw KelvoyError(
            QStringLiteral("The data couldn't be read because it isn't in the correct format."));
    return document;
}

} // namespace GoogleHttp
