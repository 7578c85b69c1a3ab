/*
 * Keeps a copy of the controller's state for the interface and signals when the copy changes.
 * Changes from the controller arrive through queued connections, on a later turn of the event
 * loop, while a waiting version comes straight through the reminder's onChange. The automatic
 * setting travels both ways, and comparing with the copy ends the echo.
 */
#include "platform/updater/updater.h"

#include "base/defaults.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QPointer>

namespace {

Updater::Log& sharedLog()
{
    static Updater::Log log;
    return log;
}

} // namespace

Updater::Updater(bool harnessRun, Defaults& defaults, QNetworkAccessManager& network,
                 const QString& runningVersion, Log log, QObject* parent)
    : QObject(parent), log_(std::move(log))
{
    // Made without a parent, since the unique_ptr owns it. reminder_ is declared before
    // controller_ and so outlives the reference the controller holds.
    controller_ = std::make_unique<UpdateController>(!harnessRun, reminder_, defaults, network, runningVersion);
    reminder_.onChange = [self = QPointer(this)](std::optional<QString> version) {
        if (self)
            self->setWaitingUpdate(std::move(version));
    };
    automatic_ = controller_->automaticallyChecksForUpdates();
    // In a harness run canCheck_ keeps its initial true, although a controller that is not started
    // answers false.
    if (!harnessRun) {
        canCheck_ = controller_->canCheckForUpdates();
        connect(controller_.get(), &UpdateController::canCheckForUpdatesChanged, this, [this](bool can) {
            if (can != canCheck_) {
                canCheck_ = can;
                Q_EMIT canCheckChanged(can);
            }
        }, Qt::QueuedConnection);
    }
    connect(controller_.get(), &UpdateController::automaticallyChecksForUpdatesChanged, this,
            [this](bool on) { setAutomatic(on); }, Qt::QueuedConnection);
}

Updater& Updater::shared()
{
    static Updater* updater = [] {
        static QNetworkAccessManager network;
        // Takes a copy of the shared log, so a log set after this point does not reach the
        // updater.
        return new Updater(isHarnessRun(QCoreApplication::arguments()), Defaults::standard(), network,
                           QCoreApplication::applicationVersion(), sharedLog());
    }();
    return *updater;
}

void Updater::setSharedLog(Log log)
{
    sharedLog() = std::move(log);
}

bool Updater::isHarnessRun(const QStringList& arguments)
{
    // The first option matches as a prefix, so "--render-menu" counts too; the other two must
    // match exactly.
    return std::any_of(arguments.begin(), arguments.end(), [](const QString& argument) {
        return argument.startsWith(QLatin1String("--render")) || argument == QLatin1String("--shoot")
               || argument == QLatin1String("--links");
    });
}

// Each change of the setting, from the settings window or from the controller, reaches the
// controller and the log once; setting the value it already holds does nothing.
void Updater::setAutomatic(bool on)
{
    if (on == automatic_)
        return;
    // Stored before the controller is told: its change signal comes back here later, finds the
    // same value and stops.
    automatic_ = on;
    Q_EMIT automaticChanged(on);
    controller_->setAutomaticallyChecksForUpdates(on);
    if (log_)
        log_(QStringLiteral("automatic update checks ") + (on ? QStringLiteral("on") : QStringLiteral("off")));
}

void Updater::setWaitingUpdate(std::optional<QString> version)
{
    // A user's check that finds an update reports none twice, once for attention and once for the
    // session's end; the second report ends here without a signal.
    if (version == waitingUpdate_)
        return;
    waitingUpdate_ = std::move(version);
    Q_EMIT waitingUpdateChanged(waitingUpdate_);
}
