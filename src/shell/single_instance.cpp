#include "shell/single_instance.h"

#include "base/folders.h"

#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>

namespace {

const QByteArray reopenLine = QByteArrayLiteral("reopen");
// Ends every message, so the receiver knows it has all of it.
const QByteArray endLine = QByteArrayLiteral(".\n");
// More than any honest hand-over needs; a peer that sends more is cut off.
constexpr qint64 maxMessage = 64 * 1024;
constexpr int readTimeoutMs = 3000;

} // namespace

SingleInstance::SingleInstance(QString socketPath, QObject* parent)
    : QObject(parent), path_(std::move(socketPath))
{
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_.nextPendingConnection())
            serve(socket);
    });
}

// Both folders are the user's own (0700), which keeps other users off the socket; Qt's access
// options would replace a live socket rather than fail, so they are not used.
QString SingleInstance::standardSocketPath()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return (runtime.isEmpty() ? Folders::appSupport() : runtime) + QStringLiteral("/kelvoy.socket");
}

bool SingleInstance::handOver(const QList<QUrl>& links, int timeoutMs) const
{
    QLocalSocket socket;
    socket.connectToServer(path_);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    QByteArray message;
    for (const QUrl& link : links)
        message += link.toEncoded() + '\n';
    if (links.isEmpty())
        message = reopenLine + '\n';
    socket.write(message + endLine);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    // The running Kelvoy answers once it has the whole message.
    return socket.waitForReadyRead(timeoutMs) && socket.readAll().startsWith("ok");
}

bool SingleInstance::isRunning(int timeoutMs) const
{
    QLocalSocket socket;
    socket.connectToServer(path_);
    return socket.waitForConnected(timeoutMs);
}

bool SingleInstance::listen(bool replacing)
{
    if (replacing)
        QLocalServer::removeServer(path_);
    return server_.listen(path_);
}

void SingleInstance::serve(QLocalSocket* socket)
{
    auto* timeout = new QTimer(socket);
    timeout->setSingleShot(true);
    connect(timeout, &QTimer::timeout, socket, &QLocalSocket::abort);
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        if (socket->bytesAvailable() > maxMessage) {
            socket->abort();
            return;
        }
        if (!socket->peek(maxMessage).endsWith("\n" + endLine))
            return;
        QList<QByteArray> lines = socket->readAll().split('\n');
        lines.removeAll(endLine.chopped(1));
        socket->write("ok\n");
        socket->flush();
        QList<QUrl> links;
        for (const QByteArray& line : lines) {
            if (!line.isEmpty() && line != reopenLine)
                links.append(QUrl::fromEncoded(line, QUrl::StrictMode));
        }
        if (links.isEmpty() && onReopen)
            onReopen();
        else if (!links.isEmpty() && onLinks)
            onLinks(links);
    });
    timeout->start(readTimeoutMs);
}
