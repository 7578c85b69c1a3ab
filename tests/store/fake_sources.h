#pragma once

#include "store/store_sources.h"

#include <QHash>
#include <QSet>

#include <atomic>
#include <functional>

// Sources that answer at once from lists the test fills.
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
    // Called as each account's calendar list is asked for, while a fetch is under way.
    std::function<void()> onList;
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
            list.append(std::make_shared<Account>(state, onList));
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
    void announceWake() { Q_EMIT woke(); }

private:
    class Account final : public GoogleAccount {
    public:
        Account(std::shared_ptr<AccountState> state, std::function<void()> onList)
            : state_(std::move(state)), onList_(std::move(onList)) {}
        std::optional<QString> email() const override { return state_->email; }
        QCoro::Task<Answer<QList<GoogleCalendarEntry>>> calendars() override
        {
            if (onList_)
                onList_();
            // Copies: QCoro moves from what `co_return` names.
            if (state_->listFailure)
                co_return Failure(*state_->listFailure);
            co_return QList<GoogleCalendarEntry>(state_->calendars);
        }
        QCoro::Task<Answer<QList<CalEvent>>> events(QString calendarID, Date from, Date to) override
        {
            ++state_->eventRequests;
            if (state_->eventFailures.contains(calendarID))
                co_return Failure(state_->eventFailures.value(calendarID));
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
        std::function<void()> onList_;
    };
};
