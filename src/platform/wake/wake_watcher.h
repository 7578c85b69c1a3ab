#pragma once

#include <QDBusConnection>
#include <QObject>

#include <chrono>
#include <functional>

// Tells when the machine has come back from sleep: logind's PrepareForSleep(false) where logind
// runs on the bus, else a jump of the wall clock against the monotonic clock, which stands
// still while the machine sleeps.
class WakeWatcher final : public QObject {
    Q_OBJECT
public:
    // Milliseconds of the wall clock and of a clock that does not count sleep.
    struct Clocks {
        std::function<qint64()> wall;
        std::function<qint64()> monotonic;
    };
    static constexpr std::chrono::seconds checkEvery{10};
    // More than this between the two clocks' advances is a jump.
    static constexpr qint64 jumpMs = 5000;

    static Clocks standardClocks();

    explicit WakeWatcher(const QDBusConnection& bus = QDBusConnection::systemBus(),
                         Clocks clocks = standardClocks(), QObject* parent = nullptr);

    [[nodiscard]] bool listensToLogind() const { return logind_; }
    // Compares how far each clock moved since the last check; a jump counts as a wake.
    void check();

Q_SIGNALS:
    void woke();

private Q_SLOTS:
    void prepareForSleep(bool sleeping);

private:
    bool logind_ = false;
    Clocks clocks_;
    qint64 lastWall_ = 0;
    qint64 lastMonotonic_ = 0;
};
