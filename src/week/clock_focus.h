#pragma once

#include <QObject>

#include <optional>

// The day whose clocks the hour margin and its corner describe: the day column under the
// pointer, by its layout day key, or none. Only the grid's hover writes it. It remembers the
// day before, which the clocks' digits roll over from.
class ClockFocus final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    [[nodiscard]] std::optional<int> dayKey() const { return dayKey_; }
    void setDayKey(std::optional<int> key);
    [[nodiscard]] std::optional<int> was() const { return was_; }

Q_SIGNALS:
    void dayKeyChanged();

private:
    std::optional<int> dayKey_;
    std::optional<int> was_;
};
