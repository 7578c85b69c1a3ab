#pragma once

#include <QDBusConnection>
#include <QObject>

#include <atomic>

class QDBusPendingCallWatcher;
class QDBusVariant;

// Whether the desktop prefers a dark style, as the desktop portal's appearance setting
// ("color-scheme", 1 = prefer dark) says. Asked once without waiting, and again whenever the
// portal reports that the setting changed; the desktop counts as light until a portal answers,
// and where none runs. Readable from any thread.
class DesktopStyle final : public QObject {
    Q_OBJECT
public:
    explicit DesktopStyle(const QDBusConnection& bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);
    // The session bus's reader.
    static DesktopStyle& shared();

    [[nodiscard]] bool prefersDark() const { return dark_; }

Q_SIGNALS:
    // The preference changed.
    void changed(bool prefersDark);

private Q_SLOTS:
    void settingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    void ask();
    void answered(QDBusPendingCallWatcher* call);
    void take(const QVariant& value);

    QDBusConnection bus_;
    std::atomic<bool> dark_ = false;
};
