#pragma once

#include "base/date.h"
#include "platform/updater/update_feed.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>

class Defaults;
class QNetworkAccessManager;
class UpdateReminder;

// Checks the release feed whose address is the setting "updateFeedURL" (none: updates are off),
// on a daily schedule when "automaticUpdateChecks" is on and whenever the user asks. It only
// reads the feed: what it finds is shown to the user, who goes to the release page.
class UpdateController final : public QObject {
    Q_OBJECT
public:
    struct Outcome {
        enum class Kind { update, upToDate, failed };
        Kind kind = Kind::failed;
        Release release;
    };

    // A controller that is not started never checks on its own and keeps its state as made.
    UpdateController(bool startUpdater, UpdateReminder& driverDelegate, Defaults& defaults,
                     QNetworkAccessManager& network, QString runningVersion, QObject* parent = nullptr);

    // Shows the outcome of a check the user started; set by the program's user interface.
    std::function<void(const Outcome&)> show;

    [[nodiscard]] bool canCheckForUpdates() const;
    [[nodiscard]] bool automaticallyChecksForUpdates() const;
    void setAutomaticallyChecksForUpdates(bool on);

    void checkForUpdates();
    void checkForUpdatesInBackground();

    // When the feed last answered a check; none before the first answer.
    [[nodiscard]] std::optional<Date> lastCheck() const;

    // The release feed's address; empty when none is set, which turns updates off.
    [[nodiscard]] QUrl feed() const;

Q_SIGNALS:
    void canCheckForUpdatesChanged(bool canCheck);
    void automaticallyChecksForUpdatesChanged(bool on);

private:
    void check(bool userInitiated);
    void finish(bool userInitiated, const Outcome& outcome);
    void setBusy(bool busy);
    void schedule();

    UpdateReminder& reminder_;
    Defaults& defaults_;
    QNetworkAccessManager& network_;
    QString runningVersion_;
    bool started_ = false;
    bool busy_ = false;
    bool lastCanCheck_ = false;
    QTimer daily_;
};
