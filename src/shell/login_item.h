#pragma once

#include <QString>

// Kelvoy as a login item: an XDG autostart entry that starts this program with "--login-item",
// the switch by which a launch knows the session started it.
class LoginItem {
public:
    // No desktop here asks the user to approve an entry; a test's item may say one does.
    enum class Status { notRegistered = 0, enabled = 1, requiresApproval = 2, notFound = 3 };

    // The entry at `path`, starting `program`.
    LoginItem(QString path, QString program);
    virtual ~LoginItem() = default;
    LoginItem(const LoginItem&) = default;
    LoginItem& operator=(const LoginItem&) = default;
    // $XDG_CONFIG_HOME/autostart/kelvoy.desktop, starting the running program.
    static LoginItem standard();

    static constexpr const char* launchSwitch = "--login-item";

    // Writes the entry; false when it cannot be written.
    bool registerItem() const;
    bool unregisterItem() const;
    [[nodiscard]] bool isRegistered() const;
    // Present: enabled; absent: not registered; with no program to start: not found.
    [[nodiscard]] virtual Status status() const;
    // The folder that holds the entry.
    [[nodiscard]] QString folder() const;

    // The entry's text: `program` quoted as desktop entries quote an Exec argument.
    static QByteArray entry(const QString& program);

private:
    QString path_;
    QString program_;
};
