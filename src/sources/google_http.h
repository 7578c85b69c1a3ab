#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QNetworkRequest>
#include <QString>

#include <qcoro/qcorotask.h>

#include <chrono>

class QNetworkAccessManager;

// One HTTP exchange of the Google layer.
namespace GoogleHttp {

// 20 s for Calendar API requests, 60 s for the token and user-info endpoints.
inline constexpr std::chrono::seconds apiTimeout{20};
inline constexpr std::chrono::seconds authTimeout{60};

struct Answer {
    int status = 0; // 0 when the answer was not HTTP
    QString reason; // the status line's reason phrase
    QByteArray body;
};

// Sends the request and waits for the whole answer, whatever its status. A request that got
// no answer (no connection, time-out) throws `NetworkFailure`.
QCoro::Task<Answer> send(QNetworkAccessManager& network, QNetworkRequest request,
                         QByteArray method, QByteArray body, std::chrono::seconds timeout);

// The body as a JSON document. Text that is not JSON throws `KelvoyError` with the sentence the
// platform uses for data it cannot read.
QJsonDocument json(const QByteArray& body);

} // namespace GoogleHttp
