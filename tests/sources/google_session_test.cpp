/*
 * Checks how a session turns one request into an authorised call and its answer into data or a
 * typed error. A request first refreshes an expired token, then sends the call, and on a 401
 * refreshes and sends it once more. Other failing statuses come back as GoogleHTTPError, and a
 * connection that cannot be made as NetworkFailure. The fake records token requests and calendar
 * calls in one list, which is how the order of steps is checked.
 */
#include "google_fixture.h"

#include "base/network_error.h"
#include "sources/google_errors.h"
#include "sources/google_session.h"

#include <QTcpServer>

namespace {

const QString listPath = QStringLiteral("/calendar/v3/users/me/calendarList");

class GoogleSessionTest : public GoogleFixture {
protected:
    QUrl url(const QString& path = listPath) const { return QUrl(google.base() + path); }

    Outcome<QByteArray> get(GoogleSession& session, const QString& path = listPath)
    {
        return awaited(session.request(url(path), "GET"));
    }

    // The paths asked for, in order, as "METHOD path".
    QStringList trail() const
    {
        QStringList asked;
        for (const FakeGoogle::Request& request : google.requests)
            asked.append(QString::fromLatin1(request.method) + QLatin1Char(' ') + request.url.path());
        return asked;
    }
};

} // namespace

TEST_F(GoogleSessionTest, SendsTheBearerTokenAndReturnsTheBody)
{
    GoogleSession session(oauth, google.email, signedIn());
    const Outcome<QByteArray> outcome = get(session);
    ASSERT_TRUE(outcome.value) << outcome.errorText().toStdString();
    EXPECT_TRUE(outcome.value->contains("calendar#calendarList"));
    // The token still has 3539 seconds to run, so no refresh comes first and the first recorded
    // request is the call itself.
    EXPECT_EQ(google.requests[0].header("Authorization"), "Bearer access-1");
    EXPECT_TRUE(google.requests[0].header("Content-Type").isEmpty());
}

TEST_F(GoogleSessionTest, ATokenExpiringNowIsRefreshedFirstAndTheRefreshIsStored)
{
    GoogleTokens tokens = signedIn();
    // The boundary counts as expired: an expiry equal to now already forces a refresh.
    tokens.expiry = now;
    GoogleSession session(oauth, google.email, tokens);
    ASSERT_TRUE(get(session).value);
    EXPECT_EQ(trail(), (QStringList{"POST /token", "GET " + listPath}));
    EXPECT_EQ(session.tokens().accessToken, QStringLiteral("access-2"));
    EXPECT_EQ(GoogleAccounts(keychain).load()[0].accessToken, QStringLiteral("access-2"));
}

TEST_F(GoogleSessionTest, A401IsRetriedOnceAfterARefresh)
{
    GoogleTokens tokens = signedIn();
    // The expired token causes a refresh before the first call. The 401 must still bring a second
    // refresh and a retry, so the early one doesn't use up the retry.
    tokens.expiry = now - 1;
    GoogleSession session(oauth, google.email, tokens);
    google.fail(listPath, FakeGoogle::googleError(401, QStringLiteral("Invalid Credentials"),
                                                  QStringLiteral("authError")));
    ASSERT_TRUE(get(session).value);
    EXPECT_EQ(trail(), (QStringList{"POST /token", "GET " + listPath, "POST /token", "GET " + listPath}));

    // Clearing the list leaves only the second call's steps in the trail. The token is fresh by
    // now, so that trail starts with the GET. Both GETs get a 401, and the second one is reported
    // instead of starting another round.
    google.requests.clear();
    google.fail(listPath, FakeGoogle::googleError(401, QStringLiteral("Invalid Credentials"),
                                                  QStringLiteral("authError")), 2);
    const Outcome<QByteArray> twice = get(session);
    EXPECT_EQ(trail(), (QStringList{"GET " + listPath, "POST /token", "GET " + listPath}));
    EXPECT_EQ(twice.errorText(), QStringLiteral("Google Calendar 401: Invalid Credentials"));
}

TEST_F(GoogleSessionTest, AnswersOutside2xxAreHTTPErrorsWithoutTheRawBody)
{
    // C3 opens a two-byte UTF-8 sequence, but 28 cannot continue one, so the text is invalid. The
    // description then falls back to the status's standard words, Bad Request.
    QByteArray invalidUtf8("{\"error\":\"\xC3\x28\"}");
    const struct {
        FakeGoogle::Answer answer;
        int status;
        QString description;
        QString body;
    } rows[] = {
        {FakeGoogle::googleError(403, QStringLiteral("Rate Limit Exceeded"), QStringLiteral("rateLimitExceeded")),
         403, QStringLiteral("Google Calendar 403: Rate Limit Exceeded"), {}},
        {FakeGoogle::googleError(404, QStringLiteral("Not Found"), QStringLiteral("notFound")), 404,
         QStringLiteral("Google Calendar 404: Not Found"), {}},
        {FakeGoogle::googleError(410, QStringLiteral("Resource has been deleted"), QStringLiteral("deleted")),
         410, QStringLiteral("Google Calendar 410: Resource has been deleted"), {}},
        {FakeGoogle::htmlError(500), 500, QStringLiteral("Google Calendar 500: Internal Server Error"),
         QString::fromUtf8(FakeGoogle::htmlError(500).body.left(200))},
        {{400, invalidUtf8, "application/json", {}}, 400, QStringLiteral("Google Calendar 400: Bad Request"), QString()},
    };
    GoogleSession session(oauth, google.email, signedIn());
    for (const auto& row : rows) {
        // One failure is arranged per row and one request uses it up. A retry would reach the
        // fake's normal answer and fail the check below.
        google.fail(listPath, row.answer);
        const Outcome<QByteArray> outcome = get(session);
        ASSERT_TRUE(outcome.threw<GoogleHTTPError>()) << row.status;
        try {
            std::rethrow_exception(outcome.error);
        } catch (const GoogleHTTPError& error) {
            EXPECT_EQ(error.status(), row.status);
            EXPECT_EQ(error.description(), row.description);
            // A null body means the row doesn't check it; only the 500 row does, against the first
            // 200 characters of the page.
            if (!row.body.isNull()) {
                EXPECT_EQ(error.body(), row.body) << row.status;
            }
        }
    }
}

TEST_F(GoogleSessionTest, LongMessagesAreCutTo200Characters)
{
    GoogleSession session(oauth, google.email, signedIn());
    // The 1000-character message is cut to 200 after the prefix, and the body kept in the error is
    // cut to 200 separately.
    google.fail(listPath, FakeGoogle::googleError(400, QString(1000, QLatin1Char('m')), QStringLiteral("bad")));
    const Outcome<QByteArray> outcome = get(session);
    EXPECT_EQ(outcome.errorText(), QStringLiteral("Google Calendar 400: ") + QString(200, QLatin1Char('m')));
    try {
        std::rethrow_exception(outcome.error);
    } catch (const GoogleHTTPError& error) {
        EXPECT_EQ(error.body().size(), 200);
    }
}

TEST_F(GoogleSessionTest, JsonBodiesAreSentWithTheirTypeAndAnEmptyAnswerIsEmptyData)
{
    // The event is placed in the fake first, so that the path used below names one that exists.
    google.events.insert(QStringLiteral("primary"),
                         QJsonArray{QJsonObject{{"id", "e1"}, {"status", "confirmed"}}});
    GoogleSession session(oauth, google.email, signedIn());
    const QString path = QStringLiteral("/calendar/v3/calendars/primary/events/e1");
    ASSERT_TRUE(awaited(session.request(url(path), "PATCH", QByteArray(R"({"summary":"x"})"))).value);
    EXPECT_EQ(google.requests.last().header("Content-Type"), "application/json");
    EXPECT_EQ(google.requests.last().body, R"({"summary":"x"})");

    const Outcome<QByteArray> deleted = awaited(session.request(url(path), "DELETE"));
    ASSERT_TRUE(deleted.value) << deleted.errorText().toStdString();
    // Success without data is a value holding no bytes, which differs from an outcome with no
    // value.
    EXPECT_TRUE(deleted.value->isEmpty());
}

TEST_F(GoogleSessionTest, NoAnswerIsThePlatformsNetworkFailure)
{
    QTcpServer closed;
    // Port 0 lets the system pick a free port. It must be read before closing, as a closed server
    // reports 0; after that nothing listens there and the connection is refused.
    closed.listen(QHostAddress::LocalHost, 0);
    const quint16 port = closed.serverPort();
    closed.close();
    GoogleSession session(oauth, google.email, signedIn());
    const Outcome<QByteArray> outcome =
        awaited(session.request(QUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(port)), "GET"));
    ASSERT_TRUE(outcome.threw<NetworkFailure>());
    try {
        std::rethrow_exception(outcome.error);
    } catch (const NetworkFailure& failure) {
        EXPECT_EQ(failure.code(), NetworkError::cannotConnectToHost);
    }
}
