/*
 * Listens on a free local port and answers from the event loop of the thread that made it, so a
 * test has to keep that loop turning while it waits for a reply. Bytes gather in a buffer per
 * connection until the head and the announced body are in. The request is then parsed, added to
 * the shared list and passed to the current handler, whose response is written back before the
 * connection closes.
 */
#pragma once

// A real HTTP/1.1 server on 127.0.0.1 that stands in for a remote service in tests: each request
// is recorded and answered by a handler the test gives. One request per connection.

#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <functional>
#include <memory>

class FakeHttpServer final {
public:
    struct Request {
        QByteArray method;
        QUrl url;          // path and query, relative to the server
        QList<std::pair<QByteArray, QByteArray>> headers; // names lower-cased
        QByteArray body;
        // Milliseconds from the server's construction to the moment the whole request was in, not
        // its first byte.
        qint64 receivedMs = 0; // on the server's own clock, for spacing checks

        // The first header of that name, in any letter case; empty when there is none, which looks
        // the same as a header with an empty value.
        [[nodiscard]] QByteArray header(const QByteArray& name) const
        {
            for (const auto& [key, value] : headers)
                if (key == name.toLower())
                    return value;
            return {};
        }
    };
    struct Response {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/json";
        QList<std::pair<QByteArray, QByteArray>> headers = {}; // beyond the type and length
    };
    using Handler = std::function<Response(const Request&)>;

    explicit FakeHttpServer(Handler handler) : handler_(std::move(handler))
    {
        clock_.start();
        // Port 0 lets the system pick a free one, so servers running side by side don't collide;
        // base() reads it back.
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] { accept(); });
    }

    [[nodiscard]] QString base() const
    {
        return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort());
    }
    // The live list, which grows as requests complete: a reference to one of its elements may not
    // outlast the next request.
    [[nodiscard]] const QList<Request>& requests() const { return requests_; }
    void setHandler(Handler handler) { handler_ = std::move(handler); }

private:
    void accept()
    {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            // The readyRead handler shares ownership of the buffer, so it lasts from one chunk to
            // the next and goes with the socket.
            auto buffer = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                buffer->append(socket->readAll());
                answerIfComplete(socket, *buffer);
            });
        }
    }

    void answerIfComplete(QTcpSocket* socket, const QByteArray& data)
    {
        const int headEnd = data.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return;
        Request request;
        // Splitting at the line feed leaves a carriage return on each line, which the trimming
        // below takes off.
        const QList<QByteArray> lines = data.left(headEnd).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.url = QUrl::fromEncoded(first.value(1));
        qsizetype length = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const int colon = lines[i].indexOf(':');
            if (colon < 0)
                continue;
            const QByteArray name = lines[i].left(colon).trimmed().toLower();
            const QByteArray value = lines[i].mid(colon + 1).trimmed();
            request.headers.append({name, value});
            if (name == "content-length")
                length = value.toLongLong();
        }
        // With the head ending at 100 and a length of 20, nothing is answered before 124 bytes are
        // in; without a Content-Length the blank line completes the request.
        if (data.size() < headEnd + 4 + length)
            return;
        request.body = data.mid(headEnd + 4, length);
        request.receivedMs = clock_.elapsed();
        // Recorded before the handler runs, so a handler that looks at requests() finds the
        // current one last.
        requests_.append(request);
        const Response response = handler_(request);
        QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + ' '
            + reasonPhrase(response.status) + "\r\n";
        out += "Content-Type: " + response.contentType + "\r\n";
        for (const auto& [name, value] : response.headers)
            out += name + ": " + value + "\r\n";
        out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
        out += "Connection: close\r\n\r\n" + response.body;
        socket->write(out);
        // Closes only once the written bytes have gone out; the disconnected signal then deletes
        // the socket.
        socket->disconnectFromHost();
    }

    static QByteArray reasonPhrase(int status)
    {
        switch (status) {
        case 200: return "OK";
        case 204: return "No Content";
        case 302: return "Found";
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 410: return "Gone";
        case 429: return "Too Many Requests";
        case 500: return "Internal Server Error";
        case 503: return "Service Unavailable";
        default: return "Answer";
        }
    }

    Handler handler_;
    QTcpServer server_;
    QElapsedTimer clock_;
    QList<Request> requests_;
};
