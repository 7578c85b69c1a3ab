#pragma once

#include "command/command_alerts.h"

#include <QList>

#include <optional>

// Answers every alert from a script, in order (none once it runs out), and keeps what it asked.
class ScriptedAlerts final : public CommandAlerts {
public:
    QList<std::optional<int>> answers;
    QList<Alert> asked;
    int beeps = 0;

    std::optional<int> ask(const Alert& alert) override
    {
        asked.append(alert);
        return answers.isEmpty() ? std::nullopt : answers.takeFirst();
    }
    void beep() override { ++beeps; }
};
