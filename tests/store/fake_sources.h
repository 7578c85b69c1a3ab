#pragma once

#include "store/store_sources.h"

#include <QHash>
#include <QSet>

#include <qcoro/qcorotimer.h>

#include <atomic>
#include <chrono>

// Sources that answer from lists the test fills, at once or after a set delay.
class FakeSources final : public StoreSources {
public:
    struct AccountState {
        std::optional<QString> email;
        QList<GoogleCalendarEntry> calendars;
        QHash<QString, QList<CalEvent>> events; // by Google calendar id
        std::optional<Failure> listFailure;
        QHash<QString, Failure> eventFailures;
        QHash<QString, Answer<std::optional<Date>>> starts; // by Google event id
        int startRequests = 0;
        int eventRequests = 0;
    };

    bool access = true;
    QList<SystemCalendar> systemCalendars;
    QList<CalEvent> systemEvents;
    QSet<QString> systemUids;
    std::chrono::milliseconds delay{0};
    QList<std::shared_ptr<AccountState>> accounts;
    mutable std::atomic<int> systemReads{0};

    std::shared_ptr<AccountState> addAccount(std::optional<QString> email)
    {
        auto state = std::make_shared<AccountState>();
        state->email = std::move(email);
        accounts.append(state);
        return state;
    }

    bool systemFullAccess() const override { return access; }
    SystemRead readSystem(Date from, Date to) const override
    {
        ++systemReads;
        if (!access)
            return {};
        SystemRead read{systemCalendars, {}};
        for (const CalEvent& event : systemEvents) {
            if (event.start < to && event.end > from)
                read.events.append(event);
        }
        return read;
    }
    bool systemHolds(const QString& uid) const override { return systemUids.contains(uid); }

    QList<std::shared_ptr<GoogleAccount>> googleAccounts() override
    {
        QList<std::shared_ptr<GoogleAccount>> list;
        for (const auto& state : accounts)
            list.append(std::make_shared<Account>(state, delay));
        return list;
    }
    QStringList googleEmails() override
    {
        QStringList emails;
        for (const auto& state : accounts) {
            if (state->email)
                emails.append(*state->email);
        }
        return emails;
    }

    void announceChange() { Q_EMIT systemChanged(); }

private:
    class Account final : public GoogleAccount {
    public:
        Account(std::shared_ptr<AccountState> state, std::chrono::milliseconds delay)
            : state_(std::move(state)), delay_(delay) {}
        std::optional<QString> email() const override { return state_->email; }
        QCoro::Task<Answer<QList<GoogleCalendarEntry>>> calendars() override
        {
            if (delay_.count() > 0)
                co_await QCoro::sleepFor(delay_);
            if (state_->listFailure)
                co_return *state_->listFailure;
            co_return state_->calendars;
        }
        QCoro::Task<Answer<QList<CalEvent>>> events(QString calendarID, Date from, Date to) override
        {
            ++state_->eventRequests;
            if (state_->eventFailures.contains(calendarID))
                co_return state_->eventFailures.value(calendarID);
            QList<CalEvent> inWindow;
            for (const CalEvent& event : state_->events.value(calendarID)) {
                if (event.start < to && event.end > from)
                    inWindow.append(event);
            }
            co_return inWindow;
        }
        QCoro::Task<Answer<std::optional<Date>>> start(QString, QString eventID) override
        {
            ++state_->startRequests;
            co_return state_->starts.value(eventID, Failure{"http 404", false});
        }

    private:
        std::shared_ptr<AccountState> state_;
        std::chrono::milliseconds delay_;
    };
};
