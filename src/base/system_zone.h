#pragma once

#include <QMutex>
#include <QTimeZone>

#include <chrono>
#include <functional>
#include <optional>

// The machine's time zone, asked of the system at most once per `refresh`.
// Asking Qt reads /etc/timezone and stats /etc/localtime every time; painting and formatting ask
// thousands of times a second. A change (travel, a new TZ, a replaced /etc/localtime) still shows
// within `refresh`. Safe to call from any thread.
class SystemZone final {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    static constexpr std::chrono::seconds refresh{1};

    // The process's shared instance, on the monotonic clock.
    static QTimeZone current();

    explicit SystemZone(Clock clock);
    [[nodiscard]] QTimeZone zone();

private:
    Clock clock_;
    QMutex mutex_;
    QTimeZone zone_;
    std::optional<std::chrono::steady_clock::time_point> askedAt_;
};
