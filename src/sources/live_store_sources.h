#pragma once

#include "platform/wake/wake_watcher.h"
#include "sources/system_calendar.h"
#include "sources/google_oauth.h"
#include "sources/store_sources.h"

#include <QNetworkAccessManager>

#include <memory>

class Defaults;
class GoogleAccounts;

// The store's real sources: the desktop's calendar folder and the signed-in Google accounts.
// A Google failure becomes a `Failure` named as the store names errors; the calendar folder's
// changes and the machine's wake from sleep are passed on as the store's signals.
class LiveStoreSources final : public StoreSources {
    Q_OBJECT
public:
    // `wake` may be none: the store then never hears of a wake.
    LiveStoreSources(Defaults& defaults, GoogleAccounts& accounts, std::unique_ptr<WakeWatcher> wake = nullptr,
                     QObject* parent = nullptr);
    ~LiveStoreSources() override;
    // The standard settings, the accounts in the Secret Service and logind's (or the clock's) wake.
    static LiveStoreSources& shared();

    [[nodiscard]] SystemAccess systemAccess() const override;
    bool requestSystemAccess() override;
    [[nodiscard]] QString systemFolder() const override;
    [[nodiscard]] SystemRead readSystem(Date from, Date to) const override;
    [[nodiscard]] bool systemHolds(const QString& uid) const override;
    QList<std::shared_ptr<GoogleAccount>> googleAccounts() override;
    [[nodiscard]] QStringList googleEmails() override;

    void systemAdd(const QString& title, Date start, Date end, const std::optional<QString>& location) override;
    void systemUpdate(const CalEvent& event, const QString& title, Date start, Date end, bool future) override;
    void systemRemove(const CalEvent& event, bool future) override;
    void systemDuplicate(const CalEvent& event, Date start, Date end) override;
    [[nodiscard]] bool systemCanEdit(const CalEvent& event) const override;
    [[nodiscard]] std::optional<QUrl> systemLink(const CalEvent& event) const override;
    void showSystem(const std::optional<QUrl>& place) override;

private:
    GoogleAccounts& accounts_;
    QNetworkAccessManager network_;
    // Only renews access tokens: the store never signs anyone in.
    GoogleOAuth oauth_;
    // The calendar folder's adapter.
    SystemCalendar system_;
    std::unique_ptr<WakeWatcher> wake_;
};
