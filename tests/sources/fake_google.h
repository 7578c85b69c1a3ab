#pragma once

#include "support/fake_http_server.h"

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUrlQuery>

class Defaults;

// A stand-in for Google on 127.0.0.1 that speaks HTTP/1.1 over a real socket and answers as
// Google's OAuth and Calendar v3 endpoints do: the authorisation redirect, code exchange with
// PKCE, refresh, user info, the calendar list and event listings with pages, event look-up,
// insertion, PATCH and DELETE, Google's JSON errors, and faults injected per path.
class FakeGoogle final {
public:
    using Request = FakeHttpServer::Request;
    using Answer = FakeHttpServer::Response;

    FakeGoogle();

    [[nodiscard]] QString base() const;
    // Points every Google base address of the settings here.
    void aim(Defaults& defaults) const;

    // Answers `times` requests whose path starts with the prefix with this answer, after letting
    // `after` of them through.
    void fail(const QString& pathPrefix, Answer answer, int times = 1, int after = 0);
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
    // The browser's side of the authorisation: an error instead of a code.
    QString consentError;

    QJsonArray calendarList;
    int calendarPageSize = 250;
    QHash<QString, QJsonArray> events; // by calendar id
    int eventPageSize = 2500;

    QList<Request> requests;

private:
    Answer route(const Request& request);
    Answer authorise(const Request& request);
    Answer token(const Request& request);
    Answer userInfo(const Request& request);
    Answer calendarListPage(const Request& request) const;
    Answer eventsPage(const Request& request, const QString& calendarId) const;
    Answer event(const Request& request, const QString& calendarId, const QString& eventId);
    Answer insert(const Request& request, const QString& calendarId);
    [[nodiscard]] bool authorised(const Request& request) const;

    FakeHttpServer server_{[this](const Request& request) { return route(request); }};
    struct Fault {
        QString pathPrefix;
        Answer answer;
        int after;
    };
    QList<Fault> faults_;
    QString code_;
    QString challenge_;
    QString redirect_;
    int issued_ = 1;
};
