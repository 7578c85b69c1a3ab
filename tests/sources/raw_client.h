#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpSocket>

// A browser stand-in that sends raw bytes to a local port and collects the whole answer.
class RawClient final {
public:
    RawClient(quint16 port, const QByteArray& request)
    {
        QObject::connect(&socket_, &QIODevice::readyRead, [this] { received_ += socket_.readAll(); });
        QObject::connect(&socket_, &QAbstractSocket::disconnected, [this] { closed_ = true; });
        QObject::connect(&socket_, &QAbstractSocket::errorOccurred, [this] { closed_ = true; });
        socket_.connectToHost(QHostAddress::LocalHost, port);
        if (!request.isEmpty())
            socket_.write(request);
    }

    // Everything the server sent until it closed the connection (at most 5 s).
    QByteArray response()
    {
        QElapsedTimer clock;
        clock.start();
        while (!closed_ && clock.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        return received_;
    }

    // The body after the blank line, and one header's value.
    static QByteArray body(const QByteArray& response) { return response.mid(response.indexOf("\r\n\r\n") + 4); }
    static QByteArray header(const QByteArray& response, const QByteArray& name)
    {
        for (const QByteArray& line : response.left(response.indexOf("\r\n\r\n")).split('\n'))
            if (line.startsWith(name + ": "))
                return line.mid(name.size() + 2).trimmed();
        return {};
    }

private:
    QTcpSocket socket_;
    QByteArray received_;
    bool closed_ = false;
};
