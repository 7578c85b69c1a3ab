/*
 * Runs one check at a time: check() marks the controller busy and fetches the feed, and the reply
 * handler turns the answer into an Outcome for finish(), which tells the reminder and, for a
 * user's check, show. Timer and user checks share this path. The settings are read from Defaults
 * at each use, and its changed signal brings in changes made elsewhere. Whether a check may start
 * follows from started_, busy_ and the feed, and is announced when it flips.
 */
#include "platform/updater/update_controller.h"

#include "base/defaults.h"
#include "platform/updater/update_reminder.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {

const QString feedKey = QStringLiteral("updateFeedURL");
const QString automaticKey = QStringLiteral("automaticUpdateChecks");
const QString lastCheckKey = QStringLiteral("lastUpdateCheck");
constexpr int transferTimeoutMs = 30'000;
// 86,400,000 ms, which still fits the int that QTimer takes.
constexpr int dayMs = 24 * 3600 * 1000;
constexpr int firstCheckMs = 60'000;

} // namespace

UpdateController::UpdateController(bool startUpdater, UpdateReminder& driverDelegate, Defaults& defaults,
                                   QNetworkAccessManager& network, QString runningVersion, QObject* parent)
    : QObject(parent), reminder_(driverDelegate), defaults_(defaults), network_(network),
      runningVersion_(std::move(runningVersion)), started_(startUpdater)
{
    lastCanCheck_ = canCheckForUpdates();
    // Single shot, because the first wait is a minute and the later ones a day: each timeout
    // leaves the timer inactive, and schedule() then starts it with the longer interval.
    daily_.setSingleShot(true);
    connect(&daily_, &QTimer::timeout, this, [this] {
        checkForUpdatesInBackground();
        schedule();
    });
    connect(&defaults_, &Defaults::changed, this, [this](const QString& key) {
        // Passing the flag it already has changes nothing but makes setBusy() work out again
        // whether a check may start, since a feed set or cleared can flip that.
        if (key == feedKey)
            setBusy(busy_);
        if (key == automaticKey)
            Q_EMIT automaticallyChecksForUpdatesChanged(automaticallyChecksForUpdates());
        if (key == feedKey || key == automaticKey)
            schedule();
    });
    if (started_)
        daily_.start(firstCheckMs);
}

bool UpdateController::canCheckForUpdates() const
{
    return started_ && !busy_ && !feed().isEmpty();
}

bool UpdateController::automaticallyChecksForUpdates() const
{
    return defaults_.boolean(automaticKey).value_or(true);
}

void UpdateController::setAutomaticallyChecksForUpdates(bool on)
{
    // Writing only a real change keeps an unset value unset when it is asked to be on, its
    // default.
    if (on != automaticallyChecksForUpdates())
        defaults_.setValue(automaticKey, on);
}

void UpdateController::checkForUpdates()
{
    check(true);
}

void UpdateController::checkForUpdatesInBackground()
{
    // The timer keeps running while automatic checks are off, so the setting is asked at each
    // timeout.
    if (automaticallyChecksForUpdates())
        check(false);
}

std::optional<Date> UpdateController::lastCheck() const
{
    const std::optional<double> seconds = defaults_.number(lastCheckKey);
    return seconds ? std::optional(Date(*seconds)) : std::nullopt;
}

QUrl UpdateController::feed() const
{
    const QUrl url(defaults_.string(feedKey).value_or(QString()).trimmed(), QUrl::StrictMode);
    const bool web = url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http");
    return url.isValid() && web && !url.host().isEmpty() ? url : QUrl();
}

void UpdateController::schedule()
{
    // A wait already running is left alone, so changing a setting does not put off the check that
    // is due.
    if (started_ && !daily_.isActive())
        daily_.start(dayMs);
}

void UpdateController::check(bool userInitiated)
{
    // A request made while another check is under way is dropped, not queued.
    if (!canCheckForUpdates())
        return;
    setBusy(true);
    QNetworkRequest request(feed());
    request.setTransferTimeout(transferTimeoutMs);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Kelvoy/") + runningVersion_);
    QNetworkReply* reply = network_.get(request);
    connect(reply, &QNetworkReply::finished, this, [this, reply, userInitiated] {
        // The reply is still emitting its signal here, so it may only be deleted later.
        reply->deleteLater();
        Outcome outcome;
        if (reply->error() == QNetworkReply::NoError) {
            defaults_.setValue(lastCheckKey, Date::now().secondsSinceReference());
            const auto release = UpdateFeed::newest(reply->readAll());
            // Running 1.9, a feed offering 1.10 gives update and one offering 1.9 gives upToDate.
            // A reply with an error, a timeout included, leaves the default kind, failed.
            outcome.kind = release && UpdateFeed::isNewer(release->version, runningVersion_)
                               ? Outcome::Kind::update : Outcome::Kind::upToDate;
            if (release)
                outcome.release = *release;
        }
        // Cleared before finish(), so that a check started from within show is not refused as
        // busy.
        setBusy(false);
        finish(userInitiated, outcome);
    });
}

// A scheduled check that finds an update only offers it gently (the reminder puts it in the
// menu); a check the user started shows what it found and ends the update session.
void UpdateController::finish(bool userInitiated, const Outcome& outcome)
{
    if (!userInitiated) {
        if (outcome.kind == Outcome::Kind::update)
            reminder_.willHandleShowingUpdate(outcome.release, false);
        return;
    }
    if (outcome.kind == Outcome::Kind::update) {
        reminder_.willHandleShowingUpdate(outcome.release, true);
        reminder_.didReceiveUserAttention(outcome.release);
    }
    if (show)
        show(outcome);
    // Reached for each kind of outcome, so a user's check also clears an offer left waiting by a
    // scheduled one.
    reminder_.willFinishUpdateSession();
}

void UpdateController::setBusy(bool busy)
{
    busy_ = busy;
    const bool can = canCheckForUpdates();
    if (can == lastCanCheck_)
        return;
    lastCanCheck_ = can;
    Q_EMIT canCheckForUpdatesChanged(can);
}
