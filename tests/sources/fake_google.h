#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QUrlQuery>

class Defaults;
class QTcpSocket;

// A stand-in for Google on 127.0.0.1 that speaks HTTP/1.1 over a real socket and answers as
// Google's OAuth and Calendar v3 endpoints do: the authorisation redirect, code exchange with
// PKCE, refresh, user info, the calendar list and event listings with pages, event look-up,
// PATCH and DELETE, Google's JSON errors, and faults injected per path.
class FakeGoogle final : public QObject {
    Q_OBJECT
public:
    struct Request {
        QByteArray method;
        QString target; // as sent, percent-encoded
        QString path;   // decoded
        QUrlQuery query;
        QHash<QByteArray, QByteArray> headers; // names lowercased
        QByteArray body;
        [[nodiscard]] QByteArray header(const QByteArray& name) const { return headers.value(name.toLower()); }
    };
    struct Answer {
        Answer(int status_ = 200, QByteArray body_ = {},
               QByteArray contentType_ = "application/json; charset=UTF-8",
               QList<std::pair<QByteArray, QByteArray>> headers_ = {})
            : status(status_), body(std::move(body_)), contentType(std::move(contentType_)),
              headers(std::move(headers_))
        {
        }
        int status;
        QByteArray body;
        QByteArray contentType;
        QList<std::pair<QByteArray, QByteArray>> headers;
    };

    FakeGoogle();

    [[nodiscard]] QString base() const;
    // Points every Google base address of the settings here.
    void aim(Defaults& defaults) const;

    // Answers the next `times` requests whose path starts with the prefix with this answer.
    void fail(const QString& pathPrefix, Answer answer, int times = 1);
    [[nodiscard]] QList<Request> requestsTo(const QString& pathPrefix) const;

    static Answer googleError(int status, const QString& message, const QString& reason);
    static Answer htmlError(int status);

    // The OAuth client and the account as Google knows them.
    QString clientId = QStringLiteral("1234-test.apps.googleusercontent.com");
    QString clientSecret = QStringLiteral("test-secret");
    QString email = QStringLiteral("ada@example.com");
    QString accessToken = QStringLiteral("access-1");
    QString refreshToken = QStringLiteral("refresh-1");
    QJsonValue expiresIn = 3599;
    bool rotateRefreshToken = false;
    // The browser's side of the authorisation: an error instead of a code, another state.
    QString consentError;
    QString stateOverride;

    QJsonArray calendarList;
    int calendarPageSize = 250;
    QHash<QString, QJsonArray> events; // by calendar id
    int eventPageSize = 2500;

    QList<Request> requests;

private:
    void accept();
    void read(QTcpSocket* socket);
    Answer route(const Request& request);
    Answer authorise(const Request& request);
    Answer token(const Request& request);
    Answer userInfo(const Request& request);
    Answer calendarListPage(const Request& request) const;
    Answer eventsPage(const Request& request, const QString& calendarId) const;
    Answer event(const Request& request, const QString& calendarId, const QString& eventId);
    [[nodiscard]] bool authorised(const Request& request) const;

    QTcpServer server_;
    QList<std::pair<QString, Answer>> faults_;
    QString code_;
    QString challenge_;
    QString redirect_;
    int issued_ = 1;
};
