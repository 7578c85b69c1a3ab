#pragma once

#include "platform/updater/update_feed.h"

#include <QObject>

#include <functional>
#include <optional>

// Told by the update driver what it is about to show, so that an update found by a scheduled
// check waits quietly (in the menu) until the user attends to it.
class UpdateReminder final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Runs with the version being offered gently, or with none once the user attended to it or
    // the driver is done with it.
    std::function<void(std::optional<QString>)> onChange;

    [[nodiscard]] bool supportsGentleScheduledUpdateReminders() const { return true; }
    void willHandleShowingUpdate(const Release& release, bool userInitiated);
    void didReceiveUserAttention(const Release& release);
    void willFinishUpdateSession();

private:
    void tell(std::optional<QString> version);
};
