#pragma once

#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <optional>

class QTcpSocket;

// The listener behind a sign-in's redirect address: HTTP on 127.0.0.1 only, on a port the
// system picks. It answers every request until a GET for "/oauth2callback" carrying the state
// the sign-in sent arrives, hands that redirect's "code" and "state" to the waiting sign-in, and
// stops listening. A redirect without that state is told the sign-in didn't finish and ends
// nothing; anything else (a browser asking for a site icon, a stray request) gets a 404. Either
// way the wait goes on.
//
// Everything runs on the thread that made the server, and the server alone owns its sockets,
// so the time-out can never touch a socket that is already closed.
class LoopbackServer final : public QObject {
    Q_OBJECT
public:
    struct Callback {
        QString code;
        QString state;
    };

    static inline const QString callbackPath = QStringLiteral("/oauth2callback");

    // A listening server for the sign-in that sent `state`. Throws `KelvoyError` when no local
    // port can be opened.
    static std::unique_ptr<LoopbackServer> start(QString state);

    // "http://127.0.0.1:<port>/oauth2callback".
    [[nodiscard]] const QString& redirectURI() const { return redirectURI_; }

    // Waits once for the sign-in's redirect. Throws `GoogleRefused` when Google sent an error
    // instead of a code, and `KelvoyError` on a time-out or a redirect without a code.
    QCoro::Task<Callback> waitForCallback(std::chrono::seconds timeout);

Q_SIGNALS:
    void finished();

private:
    explicit LoopbackServer(QString state);

    void accept();
    void read(QTcpSocket* socket);
    void serve(QTcpSocket* socket, const QByteArray& request);
    void answerCallback(QTcpSocket* socket, const QString& target);
    void finish(std::optional<Callback> callback, std::exception_ptr error);

    QTcpServer server_;
    QTimer timer_;
    QString redirectURI_;
    QString state_;
    bool done_ = false;
    std::optional<Callback> callback_;
    std::exception_ptr error_;
};
