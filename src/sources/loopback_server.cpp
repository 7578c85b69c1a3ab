#include "sources/loopback_server.h"

#include "base/kelvoy_error.h"
#include "sources/google_errors.h"

#include <QTcpSocket>
#include <QUrl>

#include <qcoro/qcorosignal.h>

namespace {

// A request line longer than this is not a redirect; what arrived is read as the whole request.
constexpr qsizetype requestLimit = 16384;
// How long an answered connection may take to read its page before it is dropped.
constexpr int lingerMs = 10000;

struct Query {
    std::optional<QString> code;
    std::optional<QString> state;
    bool error = false;
};

// Query items as URL components read them: split at "&", then at the first "=", values
// percent-decoded ("+" stays "+"). An item without "=" has no value.
Query readQuery(const QString& target)
{
    Query query;
    const qsizetype mark = target.indexOf(QLatin1Char('?'));
    if (mark < 0)
        return query;
    const QString text = target.mid(mark + 1).section(QLatin1Char('#'), 0, 0);
    for (const QString& item : text.split(QLatin1Char('&'))) {
        const qsizetype equals = item.indexOf(QLatin1Char('='));
        const QString name = QUrl::fromPercentEncoding(item.left(equals).toUtf8());
        const std::optional<QString> value = equals < 0
            ? std::nullopt
            : std::optional(QUrl::fromPercentEncoding(item.mid(equals + 1).toUtf8()));
        if (name == QLatin1String("code") && !query.code)
            query.code = value;
        else if (name == QLatin1String("state") && !query.state)
            query.state = value;
        else if (name == QLatin1String("error"))
            query.error = true;
    }
    return query;
}

QByteArray page(const QString& heading, const QString& paragraph)
{
    return (QStringLiteral("<html><body style='font-family:-apple-system;padding:48px;"
                           "color:#17152E'><h2 style='font-family:ui-serif,serif;"
                           "font-weight:400'>")
            + heading + QStringLiteral("</h2><p>") + paragraph + QStringLiteral("</p></body></html>"))
        .toUtf8();
}

QByteArray response(const QByteArray& statusLine, const QByteArray& body)
{
    return statusLine + "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: "
        + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

// Writes the answer and closes the connection once it is sent. The socket leaves the server's
// ownership, so the page still reaches the browser when the sign-in ends at once.
void answer(QTcpSocket* socket, const QByteArray& text)
{
    socket->disconnect();
    socket->setParent(nullptr);
    QObject::connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
    QTimer::singleShot(lingerMs, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
    socket->write(text);
    socket->disconnectFromHost();
}

} // namespace

LoopbackServer::LoopbackServer(QString state) : state_(std::move(state))
{
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] {
        finish(std::nullopt,
               std::make_exception_ptr(KelvoyError(QStringLiteral("Sign-in timed out. Try again."))));
    });
    connect(&server_, &QTcpServer::newConnection, this, &LoopbackServer::accept);
}

std::unique_ptr<LoopbackServer> LoopbackServer::start(QString state)
{
    std::unique_ptr<LoopbackServer> server(new LoopbackServer(std::move(state)));
    if (!server->server_.listen(QHostAddress::LocalHost, 0)) {
        const bool noSocket = server->server_.serverError() == QAbstractSocket::SocketResourceError;
        throw KelvoyError(noSocket ? QStringLiteral("Couldn't open a local port for sign-in.")
                                   : QStringLiteral("Couldn't start sign-in."));
    }
    server->redirectURI_ = QStringLiteral("http://127.0.0.1:%1%2")
                               .arg(server->server_.serverPort())
                               .arg(callbackPath);
    return server;
}

QCoro::Task<LoopbackServer::Callback> LoopbackServer::waitForCallback(std::chrono::seconds timeout)
{
    if (!done_) {
        timer_.start(timeout);
        co_await qCoro(this, &LoopbackServer::finished);
    }
    if (error_)
        std::rethrow_exception(error_);
    co_return *callback_;
}

void LoopbackServer::accept()
{
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QIODevice::readyRead, this, [this, socket] { read(socket); });
        connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void LoopbackServer::read(QTcpSocket* socket)
{
    QByteArray request = socket->property("request").toByteArray();
    request += socket->read(requestLimit - request.size());
    if (!request.contains("\r\n") && request.size() < requestLimit) {
        socket->setProperty("request", request);
        return;
    }
    serve(socket, request);
}

void LoopbackServer::serve(QTcpSocket* socket, const QByteArray& request)
{
    const QString line = QString::fromUtf8(request).section(QStringLiteral("\r\n"), 0, 0);
    const QStringList fields = line.split(QLatin1Char(' '));
    const QString target = fields.value(1);
    const bool isCallback = fields.value(0) == QLatin1String("GET")
        && target.section(QLatin1Char('?'), 0, 0) == callbackPath;
    if (done_ || !isCallback) {
        answer(socket, response("HTTP/1.1 404 Not Found", page(QStringLiteral("Not found."), {})));
        return;
    }
    answerCallback(socket, target);
}

void LoopbackServer::answerCallback(QTcpSocket* socket, const QString& target)
{
    const Query query = readQuery(target);
    const QString closeTab = QStringLiteral("You can close this tab and go back to Kelvoy.");
    const QString didntFinish = QStringLiteral("Sign-in didn't finish.");
    // Any page or program on this machine can ask for the address: only the redirect that brings
    // back this sign-in's state speaks for it. Anything else is told so and the wait goes on.
    if (query.state != state_) {
        answer(socket, response("HTTP/1.1 200 OK", page(didntFinish, closeTab)));
        return;
    }
    if (query.code) {
        answer(socket, response("HTTP/1.1 200 OK", page(QStringLiteral("You're connected."), closeTab)));
        finish(Callback{*query.code, *query.state}, nullptr);
    } else if (query.error) {
        answer(socket, response("HTTP/1.1 200 OK",
                                page(didntFinish, QStringLiteral("You can sync your Google calendar into your "
                                                                 "calendar folder instead. Kelvoy reads it "
                                                                 "from there."))));
        finish(std::nullopt, std::make_exception_ptr(GoogleRefused()));
    } else {
        answer(socket, response("HTTP/1.1 200 OK", page(didntFinish, closeTab)));
        finish(std::nullopt,
               std::make_exception_ptr(KelvoyError(QStringLiteral("Sign-in didn't return a code."))));
    }
}

void LoopbackServer::finish(std::optional<Callback> callback, std::exception_ptr error)
{
    if (done_)
        return;
    done_ = true;
    timer_.stop();
    server_.close();
    callback_ = std::move(callback);
    error_ = std::move(error);
    // Queued, so the waiting sign-in (which owns this server) resumes after this call returns.
    QMetaObject::invokeMethod(this, &LoopbackServer::finished, Qt::QueuedConnection);
}
