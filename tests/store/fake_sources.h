/*
 * Stands in for the calendar sources so that a store can be run without an account or a calendar
 * folder. Reads come from lists and failures the test sets, and each call to googleAccounts()
 * wraps the shared account states in new Account objects, so a later change to a state shows in
 * the next answer. Given a real adapter, the system reads and writes go to it. Given a GoogleOAuth
 * and tokens, an account also offers a session for writing.
 */
#pragma once

#include "sources/system_calendar.h"
#include "sources/google_session.h"
#include "sources/store_sources.h"

#include <QHash>
#include <QSet>

#include <atomic>
#include <functional>

// Sources that answer at once from lists the test fills. A test that writes gives a real
// system-calendar adapter over a temporary folder, which is then read and written in place of
// the lists, and a maker of real Google request clients aimed at a fake Google.
class FakeSources final : public StoreSources {
public:
    // Shared between the test and the Account objects made from it. The test can change answers
    // between two fetches, and the request counts add up across all the Account objects of one
    // state.
    struct AccountState {
        std::optional<QString> email;
        QList<GoogleCalendarEntry> calendars;
        QHash<QString, QList<CalEvent>> events; // by Google calendar id
        std::optional<Failure> listFailure;
        QHash<QString, Failure> eventFailures;
        // An event id with no entry is answered with a 404 failure, so a test only lists the
        // events that should be found.
        QHash<QString, Answer<std::optional<Date>>> starts; // by Google event id
        int startRequests = 0;
        int eventRequests = 0;
        std::optional<GoogleTokens> tokens; // an account that can write
    };

    bool access = true;
    QList<SystemCalendarEntry> systemCalendars;
    QList<CalEvent> systemEvents;
    QSet<QString> systemUids;
    // Called as each account's calendar list is asked for, while a fetch is under way.
    std::function<void()> onList;
    QList<std::shared_ptr<AccountState>> accounts;
    // Mutable because readSystem() is const, and atomic so that reads on another thread are
    // counted without a race.
    mutable std::atomic<int> systemReads{0};

    ::SystemCalendar* system = nullptr;
    // Thrown by the next system write instead of writing.
    std::exception_ptr systemFault;
    // Makes each account's request client from its tokens, for the store's own writes.
    GoogleOAuth* oauth = nullptr;
    QList<std::optional<QUrl>> shown; // what showSystem was asked to show

    // The caller gets the same state the list holds and fills it in afterwards. Without an address
    // the account is still listed, but googleEmails() leaves it out.
    std::shared_ptr<AccountState> addAccount(std::optional<QString> email)
    {
        auto state = std::make_shared<AccountState>();
        state->email = std::move(email);
        accounts.append(state);
        return state;
    }

    SystemAccess systemAccess() const override { return access ? SystemAccess::full : SystemAccess::denied; }
    bool requestSystemAccess() override { return access; }
    QString systemFolder() const override { return {}; }
    SystemRead readSystem(Date from, Date to) const override
    {
        // Counted before the access check, so a read that was denied counts as well.
        ++systemReads;
        if (!access)
            return {};
        if (system)
            return system->read(from, to);
        SystemRead read{systemCalendars, {}};
        for (const CalEvent& event : systemEvents) {
            // Overlap with open ends: an event that ends exactly at from, or starts exactly at to,
            // is left out. With a window of 10:00 to 12:00, one from 9:00 to 10:00 is not
            // returned.
            if (event->start < to && event->end > from)
                read.events.append(event);
        }
        return read;
    }
    // Answers from its own set, not from systemEvents, so a test can have a UID held whose event
    // lies outside what was read.
    bool systemHolds(const QString& uid) const override { return systemUids.contains(uid); }

    QList<std::shared_ptr<GoogleAccount>> googleAccounts() override
    {
        QList<std::shared_ptr<GoogleAccount>> list;
        // Copies onList and reads the tokens as they are now: setting either later affects only
        // accounts handed out after that.
        for (const auto& state : accounts)
            list.append(std::make_shared<Account>(state, onList, oauth));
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

    // This and the three writes after it need system to be set, unless a fault is waiting: write()
    // then throws before the adapter is touched.
    void systemAdd(const QString& title, Date start, Date end, const std::optional<QString>& location) override
    {
        write([&] { system->add(title, start, end, location); });
    }
    void systemUpdate(const CalEvent& event, const QString& title, Date start, Date end, bool future) override
    {
        write([&] { system->update(event, title, start, end, future); });
    }
    void systemRemove(const CalEvent& event, bool future) override
    {
        write([&] { system->remove(event, future); });
    }
    void systemDuplicate(const CalEvent& event, Date start, Date end) override
    {
        write([&] { system->duplicate(event, start, end); });
    }
    bool systemCanEdit(const CalEvent& event) const override
    {
        // With no adapter there is nothing to edit, and the answer is no.
        return system && system->canEdit(event);
    }
    std::optional<QUrl> systemLink(const CalEvent& event) const override
    {
        return system ? system->link(event) : std::nullopt;
    }
    void showSystem(const std::optional<QUrl>& place) override { shown.append(place); }

    void announceChange() { Q_EMIT systemChanged(); }
    void announceWake() { Q_EMIT woke(); }

private:
    template <typename Write>
    void write(Write write)
    {
        // The exchange clears the fault as it takes it, so just one write fails and a second try
        // goes through.
        if (const std::exception_ptr fault = std::exchange(systemFault, nullptr))
            std::rethrow_exception(fault);
        write();
    }

    class Account final : public GoogleAccount {
    public:
        Account(std::shared_ptr<AccountState> state, std::function<void()> onList, GoogleOAuth* oauth)
            : state_(std::move(state)), onList_(std::move(onList))
        {
            // A session needs both a client maker and tokens. Lacking either, session() gives null
            // and the account can only be read.
            if (oauth && state_->tokens)
                session_.emplace(*oauth, state_->email.value_or(QString()), *state_->tokens);
        }
        std::optional<QString> email() const override { return state_->email; }
        QCoro::Task<Answer<QList<GoogleCalendarEntry>>> calendars() override
        {
            // Runs before the answer is chosen, so a hook that sets listFailure or the calendar
            // list still affects this very call.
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
            // Failures are set per calendar, which lets one calendar of an account fail while the
            // others answer. The request is counted either way.
            if (state_->eventFailures.contains(calendarID))
                co_return Failure(state_->eventFailures.value(calendarID));
            QList<CalEvent> inWindow;
            for (const CalEvent& event : state_->events.value(calendarID)) {
                if (event->start < to && event->end > from)
                    inWindow.append(event);
            }
            co_return inWindow;
        }
        QCoro::Task<Answer<std::optional<Date>>> start(QString, QString eventID) override
        {
            ++state_->startRequests;
            co_return state_->starts.value(eventID, Failure{"http 404", false});
        }

        // Points into this object, so it is good only as long as the Account is held.
        GoogleSession* session() override { return session_ ? &*session_ : nullptr; }

    private:
        std::shared_ptr<AccountState> state_;
        std::optional<GoogleSession> session_;
        std::function<void()> onList_;
    };
};
