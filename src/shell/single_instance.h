#pragma once

#include <QList>
#include <QLocalServer>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

// One Kelvoy per user session. The first process listens on a socket in the user's private
// runtime folder; a later start hands it its links (or a bare reopen when it has none) and ends.
class SingleInstance final : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(QString socketPath, QObject* parent = nullptr);

    // $XDG_RUNTIME_DIR/kelvoy.socket, else the same name in Kelvoy's private data folder.
    static QString standardSocketPath();

    // Hands the links to a running Kelvoy. True when one took them: this process can end.
    [[nodiscard]] bool handOver(const QList<QUrl>& links, int timeoutMs = 3000) const;
    // Whether a Kelvoy answers on the socket, without asking it for anything.
    [[nodiscard]] bool isRunning(int timeoutMs = 3000) const;
    // Starts serving later starts. False when the socket is taken; `replacing` then takes over
    // a socket whose Kelvoy has gone (only after handOver() found nobody answering it).
    bool listen(bool replacing = false);

    // Called for each hand-over: with its links, or with none for a bare reopen.
    std::function<void(const QList<QUrl>&)> onLinks;
    std::function<void()> onReopen;

private:
    void serve(class QLocalSocket* socket);

    QString path_;
    QLocalServer server_;
};
