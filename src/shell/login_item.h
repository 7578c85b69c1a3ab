#pragma once

#include <QString>

// Kelvoy as a login item: an XDG autostart entry that starts this program with "--login-item",
// the switch by which a launch knows the session started it.
class LoginItem final {
public:
    // The entry at `path`, starting `program`.
    LoginItem(QString path, QString program);
    // $XDG_CONFIG_HOME/autostart/kelvoy.desktop, starting the running program.
    static LoginItem standard();

    static constexpr const char* launchSwitch = "--login-item";

    // Writes the entry; false when it cannot be written.
    bool registerItem() const;
    bool unregisterItem() const;
    [[nodiscard]] bool isRegistered() const;

    // The entry's text: `program` quoted as desktop entries quote an Exec argument.
    static QByteArray entry(const QString& program);

private:
    QString path_;
    QString program_;
};
