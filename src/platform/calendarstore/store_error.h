#pragma once

#include <QString>

#include <stdexcept>

// A write the calendar store refused; `what()` is a sentence the user may be shown.
class CalendarStoreError final : public std::runtime_error {
public:
    explicit CalendarStoreError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    [[nodiscard]] const QString& message() const { return message_; }

private:
    QString message_;
};
