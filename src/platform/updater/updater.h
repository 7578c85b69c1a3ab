#pragma once

#include "platform/updater/update_controller.h"
#include "platform/updater/update_reminder.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class Defaults;
class QNetworkAccessManager;

// The program's view of its updates, for the menu and the About page: whether a check may start,
// whether checks run on their own, and the version a scheduled check is offering quietly.
// Developer picture runs, screenshot mode and the link check never start the update checks.
class Updater final : public QObject {
    Q_OBJECT
public:
    using Log = std::function<void(const QString&)>;

    Updater(bool harnessRun, Defaults& defaults, QNetworkAccessManager& network,
            const QString& runningVersion, Log log, QObject* parent = nullptr);

    // Made on first use from the process's arguments, the standard settings and the
    // application's version; kept for the process.
    static Updater& shared();
    // Set before the first use of `shared()`, so its log lines go where the program's do.
    static void setSharedLog(Log log);
    static bool isHarnessRun(const QStringList& arguments);

    [[nodiscard]] bool canCheck() const { return canCheck_; }
    [[nodiscard]] bool automatic() const { return automatic_; }
    [[nodiscard]] const std::optional<QString>& waitingUpdate() const { return waitingUpdate_; }
    void setAutomatic(bool on);

    [[nodiscard]] UpdateController& controller() { return *controller_; }
    [[nodiscard]] UpdateReminder& reminder() { return reminder_; }

Q_SIGNALS:
    void canCheckChanged(bool canCheck);
    void automaticChanged(bool on);
    void waitingUpdateChanged(const std::optional<QString>& version);

private:
    void setWaitingUpdate(std::optional<QString> version);

    bool canCheck_ = true;
    bool automatic_ = false;
    std::optional<QString> waitingUpdate_;
    UpdateReminder reminder_;
    std::unique_ptr<UpdateController> controller_;
    Log log_;
};
