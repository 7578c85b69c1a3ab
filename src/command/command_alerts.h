#pragma once

#include "core/cal_event.h"

#include <QString>
#include <QStringList>

#include <optional>

// The questions and failure alerts of the command bar's edits, and the beep of a refused Return:
// one small seam, so tests answer the questions themselves.
class CommandAlerts {
public:
    struct Alert {
        QString message;
        QString informative;
        QStringList buttons;   // in order; the first is the default
    };

    virtual ~CommandAlerts() = default;
    // Runs the alert modally; the index of the button that closed it, or none for Escape or
    // closing it.
    virtual std::optional<int> ask(const Alert& alert) = 0;
    virtual void beep() = 0;
    // Brings the program to the front before an alert that must be seen.
    virtual void activate() {}

    // Only this occurrence (false), this and every later one (true), or cancelled (none);
    // asked only for a repeating system-calendar event.
    std::optional<bool> series(const CalEvent& event, bool deleting);
    // "Couldn't make the change." with the store's message.
    void failed(const QString& message);
};

// The desktop's alerts: message boxes, and the system beep.
class MessageBoxAlerts final : public CommandAlerts {
public:
    std::optional<int> ask(const Alert& alert) override;
    void beep() override;
    void activate() override;
};
