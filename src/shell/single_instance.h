#pragma once

#include <QList>
#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>

// One Kelvoy per user session. The first process holds an advisory lock on a file beside the
// socket for its whole life and listens on the socket in the user's private runtime folder; a
// later start, finding the lock taken, hands the running one its links (or a bare reopen when
// it has none) and ends. Only the lock's holder ever binds the socket, so a socket left by a
// Kelvoy that ended is simply replaced, and two starts at the same moment never both serve.
class SingleInstance final : public QObject {
    Q_OBJECT
public:
    enum class Start {
        serving,    // this process is the one Kelvoy and serves later starts
        handedOver, // a running Kelvoy took the start: this process can end
        refused,    // a Kelvoy holds the lock but did not answer: this process must end too
    };

    explicit SingleInstance(QString socketPath, QObject* parent = nullptr);
    ~SingleInstance() override;

    // $XDG_RUNTIME_DIR/kelvoy.socket, else the same name in Kelvoy's private data folder.
    static QString standardSocketPath();

    // Takes the lock and listens; or, when another process holds it, calls `handOver` (which
    // gives the running Kelvoy the start) until it succeeds or `patienceMs` ends, since that
    // Kelvoy may still be on its way to listening. A refusal is logged.
    Start start(const std::function<bool()>& handOver, int patienceMs = 5000);

    // The links in their order that one hand-over can carry; each left out is logged. A running
    // Kelvoy cuts off a longer message, so it could never take them.
    [[nodiscard]] static QList<QUrl> fitting(const QList<QUrl>& links);
    // Hands the links to a running Kelvoy. True when one took them: this process can end.
    [[nodiscard]] bool handOver(const QList<QUrl>& links, int timeoutMs = 3000) const;
    // Whether a Kelvoy answers on the socket, without asking it for anything.
    [[nodiscard]] bool isRunning(int timeoutMs = 3000) const;

    // Called for each hand-over: with its links, or with none for a bare reopen.
    std::function<void(const QList<QUrl>&)> onLinks;
    std::function<void()> onReopen;

private:
    bool takeLock();
    bool listen();
    void acceptAll();
    void serve(class QLocalSocket* socket);

    QString path_;
    int lockFd_ = -1;
    int listenFd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    // Accepting pauses while the process is out of descriptors, then tries again.
    QTimer backOff_;
};
