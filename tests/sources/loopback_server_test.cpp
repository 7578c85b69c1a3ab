/*
 * Drives a LoopbackServer over real local sockets: a test starts one with a state string, sends
 * raw HTTP requests, and checks both the pages sent back and how the wait for the callback ended.
 * The server, the clients and the waiting coroutine share one thread, so they advance just while
 * some call runs the event loop. The shared helper opens the wait first, pumps the loop through
 * each client's response(), then blocks until the wait has given a value or an error.
 */
#include "outcome.h"
#include "raw_client.h"

#include "sources/google_errors.h"
#include "sources/loopback_server.h"

#include <QRegularExpression>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

quint16 portOf(const LoopbackServer& server)
{
    return static_cast<quint16>(QUrl(server.redirectURI()).port());
}

// The target goes into the request line as it stands, so callers percent-encode it themselves. The
// blank line at the end completes the request.
QByteArray get(const QByteArray& target)
{
    return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept: text/html\r\n\r\n";
}

// Sends the requests one after another (each answered before the next), then awaits the wait.
struct Exchange {
    QList<QByteArray> responses;
    Outcome<LoopbackServer::Callback> outcome;
};

// Requests have to go out while the wait is pending, so awaited(), which blocks until its task
// ends, does not fit here. When no request ends the wait, the call lasts the full timeout and the
// outcome holds the error.
Exchange exchange(LoopbackServer& server, const QList<QByteArray>& requests,
                  std::chrono::seconds timeout = 10s)
{
    Exchange result;
    // The coroutine reaches its captures through this lambda object, which therefore has to
    // outlive it. Both are locals here, and waitFor() sees the coroutine to its end before they
    // go.
    auto wait = [&]() -> QCoro::Task<> {
        try {
            result.outcome.value = co_await server.waitForCallback(timeout);
        } catch (...) {
            result.outcome.error = std::current_exception();
        }
    };
    // A QCoro task starts running as soon as it is called, so the server is already waiting when
    // the first request arrives.
    QCoro::Task<> waiting = wait();
    for (const QByteArray& request : requests)
        result.responses.append(RawClient(portOf(server), request).response());
    QCoro::waitFor(std::move(waiting));
    return result;
}

} // namespace

// The pattern rules out port 0, leading zeros and digit grouping such as 54,321.
TEST(LoopbackServer, ListensOnLoopbackWithTheChosenPortInDecimal)
{
    const auto server = LoopbackServer::start(QStringLiteral("s"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^http://127\\.0\\.0\\.1:[1-9][0-9]*/oauth2callback$"))
                    .match(server->redirectURI())
                    .hasMatch())
        << server->redirectURI().toStdString();
}

TEST(LoopbackServer, OtherRequestsGet404UntilTheRedirectArrives)
{
    const auto server = LoopbackServer::start(QStringLiteral("st/ate"));
    // A browser's idle pre-connection must not hold up the redirect behind it.
    RawClient idle(portOf(*server), {});
    // The first request has the wrong path and the second the wrong method on the right path. In
    // the third, code appears twice: the first one counts, and 4%2F0Ab is decoded to 4/0Ab.
    const Exchange result = exchange(*server, {
        get("/favicon.ico"),
        "POST /oauth2callback?code=no&state=no HTTP/1.1\r\nContent-Length: 0\r\n\r\n",
        get("/oauth2callback?state=st%2Fate&code=4%2F0Ab&code=second&scope=email+openid"),
    });
    EXPECT_TRUE(result.responses[0].startsWith("HTTP/1.1 404 Not Found\r\n"));
    EXPECT_TRUE(result.responses[1].startsWith("HTTP/1.1 404 Not Found\r\n"));
    const QByteArray& page = result.responses[2];
    EXPECT_TRUE(page.startsWith("HTTP/1.1 200 OK\r\n"));
    EXPECT_EQ(RawClient::header(page, "Content-Type"), "text/html; charset=utf-8");
    EXPECT_EQ(RawClient::header(page, "Connection"), "close");
    EXPECT_EQ(RawClient::header(page, "Content-Length").toInt(), RawClient::body(page).size());
    EXPECT_TRUE(page.contains("<h2 style='font-family:ui-serif,serif;font-weight:400'>You're "
                              "connected.</h2><p>You can close this tab and go back to Kelvoy.</p>"));
    ASSERT_TRUE(result.outcome.value);
    EXPECT_EQ(result.outcome.value->code, QStringLiteral("4/0Ab"));
    EXPECT_EQ(result.outcome.value->state, QStringLiteral("st/ate"));
}

TEST(LoopbackServer, RedirectsWithTheSignInsStateButNoCodeEndTheWaitWithTheirError)
{
    const QString didntFinish = QStringLiteral("Sign-in didn't finish.");
    const QString noCode = QStringLiteral("Sign-in didn't return a code.");
    const QString refused = GoogleRefused().description();
    // An error parameter without a value still counts as a refusal, while "codes" does not pass
    // for "code", so names are compared whole.
    const struct {
        const char* target;
        QString error;
        QString heading;
        const char* paragraph;
    } rows[] = {
        {"/oauth2callback?error=access_denied&state=s", refused, didntFinish, "calendar folder"},
        {"/oauth2callback?state=s&error", refused, didntFinish, "calendar folder"},
        {"/oauth2callback?state=s", noCode, didntFinish, "close this tab"},
        {"/oauth2callback?state=s&codes=c", noCode, didntFinish, "close this tab"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.target);
        // A redirect with the right state ends the wait, so each row needs a server of its own.
        const auto server = LoopbackServer::start(QStringLiteral("s"));
        const Exchange result = exchange(*server, {get(row.target)});
        EXPECT_EQ(result.outcome.errorText(), row.error);
        const QString page = QString::fromUtf8(RawClient::body(result.responses[0]));
        EXPECT_TRUE(page.contains(row.heading));
        EXPECT_FALSE(page.contains(QStringLiteral("You're connected.")));
        EXPECT_TRUE(page.contains(QLatin1String(row.paragraph)));
    }
}

// Any program on the machine can ask for the redirect address: a redirect that does not bring
// the sign-in's state back ends nothing, whatever else it carries, and the real one still lands.
TEST(LoopbackServer, RedirectsWithoutTheSignInsStateLeaveTheWaitOpen)
{
    // The states "S" and "s2" are near misses of "s": the comparison minds case and takes the
    // whole value. The path is right in each of these, hence a 200 page and not a 404.
    const QList<QByteArray> strays{
        get("/oauth2callback"),
        get("/oauth2callback?code=c"),
        get("/oauth2callback?code=c&error=x"),
        get("/oauth2callback?code=c&state="),
        get("/oauth2callback?code=c&state=S"),
        get("/oauth2callback?code=c&state=s2"),
        get("/oauth2callback?code=c&state=other&error=x"),
        get("/oauth2callback?error=access_denied"),
    };
    const auto server = LoopbackServer::start(QStringLiteral("s"));
    const Exchange result = exchange(*server, strays + QList<QByteArray>{get("/oauth2callback?code=real&state=s")});
    for (qsizetype i = 0; i < strays.size(); ++i) {
        SCOPED_TRACE(strays[i].toStdString());
        const QByteArray& stray = result.responses[i];
        EXPECT_TRUE(stray.startsWith("HTTP/1.1 200 OK\r\n"));
        EXPECT_TRUE(RawClient::body(stray).contains("Sign-in didn't finish.</h2><p>You can close this tab"));
    }
    EXPECT_TRUE(RawClient::body(result.responses.last()).contains("You're connected."));
    ASSERT_TRUE(result.outcome.value) << result.outcome.errorText().toStdString();
    // The strays that bring a code bring "c", so "real" shows that none of them was taken.
    EXPECT_EQ(result.outcome.value->code, QStringLiteral("real"));
}

TEST(LoopbackServer, TimesOutAndLeavesALateRedirectUnanswered)
{
    const auto server = LoopbackServer::start(QStringLiteral("s"));
    // A request with no request line within the limit still gets a page, and the wait goes on.
    const Exchange result = exchange(*server, {QByteArray(20000, 'x')}, 1s);
    EXPECT_TRUE(result.responses[0].startsWith("HTTP/1.1 404"));
    EXPECT_EQ(result.outcome.errorText(), QStringLiteral("Sign-in timed out. Try again."));
    // The server object still exists here, so it is the end of the wait that silences it. An empty
    // answer stands alike for a refused connection, one closed without data, and 5 s of silence.
    EXPECT_TRUE(RawClient(portOf(*server), get("/oauth2callback?code=c&state=s")).response().isEmpty());
}
