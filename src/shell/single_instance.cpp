#include "shell/single_instance.h"

#include "base/folders.h"
#include "base/log.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

const QByteArray reopenLine = QByteArrayLiteral("reopen");
// Ends every message, so the receiver knows it has all of it.
const QByteArray endLine = QByteArrayLiteral(".\n");
// More than any honest hand-over needs; a peer that sends more is cut off.
constexpr qint64 maxMessage = 64 * 1024;
constexpr int readTimeoutMs = 3000;
constexpr int backOffMs = 250;
constexpr int retryMs = 100;

// The links one to a line, or a bare reopen, and the end line.
QByteArray messageOf(const QList<QUrl>& links)
{
    QByteArray message;
    for (const QUrl& link : links)
        message += link.toEncoded() + '\n';
    if (links.isEmpty())
        message = reopenLine + '\n';
    return message + endLine;
}

} // namespace

SingleInstance::SingleInstance(QString socketPath, QObject* parent)
    : QObject(parent), path_(std::move(socketPath))
{
    backOff_.setSingleShot(true);
    connect(&backOff_, &QTimer::timeout, this, [this] {
        notifier_->setEnabled(true);
        acceptAll();
    });
}

SingleInstance::~SingleInstance()
{
    if (listenFd_ >= 0) {
        notifier_.reset();
        ::close(listenFd_);
        // Still the lock's holder here, so the socket is this process's own.
        QFile::remove(path_);
    }
    if (lockFd_ >= 0)
        ::close(lockFd_);
}

// Both folders are the user's own (0700), which keeps other users off the socket.
QString SingleInstance::standardSocketPath()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return (runtime.isEmpty() ? Folders::appSupport() : runtime) + QStringLiteral("/kelvoy.socket");
}

SingleInstance::Start SingleInstance::start(const std::function<bool()>& handOver, int patienceMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!takeLock()) {
        if (handOver())
            return Start::handedOver;
        if (clock.elapsed() >= patienceMs) {
            Log::write(QStringLiteral("another Kelvoy holds %1.lock but did not answer; this start ends").arg(path_));
            return Start::refused;
        }
        QThread::msleep(retryMs);
    }
    if (!listen())
        Log::write(QStringLiteral("could not listen on %1: %2; later starts cannot reach this Kelvoy")
                       .arg(path_, QString::fromLocal8Bit(std::strerror(errno))));
    return Start::serving;
}

// The lock is never removed: a lock file deleted while another start opens it would let two
// processes each hold a lock of their own.
bool SingleInstance::takeLock()
{
    if (lockFd_ < 0)
        lockFd_ = ::open(QFile::encodeName(path_ + QStringLiteral(".lock")).constData(),
                         O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    return lockFd_ >= 0 && ::flock(lockFd_, LOCK_EX | LOCK_NB) == 0;
}

bool SingleInstance::listen()
{
    const QByteArray name = QFile::encodeName(path_);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (size_t(name.size()) >= sizeof(address.sun_path)) {
        errno = ENAMETOOLONG;
        return false;
    }
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    // Whatever is at the path was left by a Kelvoy that ended: the lock says none runs.
    ::unlink(name.constData());
    listenFd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listenFd_ < 0)
        return false;
    if (::bind(listenFd_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0
        || ::listen(listenFd_, SOMAXCONN) != 0) {
        ::close(listenFd_);
        listenFd_ = -1;
        return false;
    }
    notifier_ = std::make_unique<QSocketNotifier>(listenFd_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &SingleInstance::acceptAll);
    return true;
}

// An accept that fails for want of descriptors or memory leaves the caller waiting in the
// queue; the socket stays and accepting starts again after a pause.
void SingleInstance::acceptAll()
{
    while (true) {
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd >= 0) {
            auto* socket = new QLocalSocket(this);
            socket->setSocketDescriptor(fd);
            serve(socket);
            continue;
        }
        if (errno == EINTR || errno == ECONNABORTED)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            notifier_->setEnabled(false);
            backOff_.start(backOffMs);
        }
        return;
    }
}

QList<QUrl> SingleInstance::fitting(const QList<QUrl>& links)
{
    QList<QUrl> kept;
    for (const QUrl& link : links) {
        if (messageOf(kept + QList<QUrl>{link}).size() <= maxMessage) {
            kept.append(link);
            continue;
        }
        Log::write(QStringLiteral("a link of %1 bytes is longer than a running Kelvoy takes (%2 bytes in all); "
                                  "it is left out")
                       .arg(link.toEncoded().size())
                       .arg(maxMessage));
    }
    return kept;
}

bool SingleInstance::handOver(const QList<QUrl>& links, int timeoutMs) const
{
    QLocalSocket socket;
    socket.connectToServer(path_);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(messageOf(links));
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
