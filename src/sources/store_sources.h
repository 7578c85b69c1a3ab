#pragma once

#include "base/date.h"
#include "core/cal_event.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <variant>

class GoogleSession;

// What the store reads: the system calendar and the signed-in Google accounts, and what it
// hears: the system calendar's changes and the machine's wake from sleep. The store owns the
// rules of a read (order, what counts as failed, what is kept); a source only answers.
class StoreSources : public QObject {
    Q_OBJECT
public:
    // One calendar of the system calendar: its own identifier (without "a:"), its title and the
    // title of the account that holds it.
    struct SystemCalendarEntry {
        QString id;
        QString title;
        QString sourceTitle;
    };
    struct SystemRead {
        QList<SystemCalendarEntry> calendars;
        QList<CalEvent> events;
    };

    // A failed Google request: its short name for the log ("sign-in expired", "http 403",
    // "network -1009", "error") and whether the account must sign in again.
    struct Failure {
        QString kind;
        bool signInExpired = false;
    };
    template <typename T>
    using Answer = std::variant<T, Failure>;

    struct GoogleCalendarEntry {
        QString id; // Google's own calendar id, without "g:"
        QString name;
    };

    // One stored Google account with a request client made for this one use.
    class GoogleAccount {
    public:
        virtual ~GoogleAccount() = default;
        // The address the tokens carry, if any.
        [[nodiscard]] virtual std::optional<QString> email() const = 0;
        virtual QCoro::Task<Answer<QList<GoogleCalendarEntry>>> calendars() = 0;
        virtual QCoro::Task<Answer<QList<CalEvent>>> events(QString calendarID, Date from, Date to) = 0;
        // Where the event starts now: none when cancelled, the distant past when it has no
        // start time of its own.
        virtual QCoro::Task<Answer<std::optional<Date>>> start(QString calendarID, QString eventID) = 0;
        // The request client behind the account, for the writes the store makes itself; none for
        // an account that cannot write.
        virtual GoogleSession* session() = 0;
    };

    // Whether Kelvoy may read the system calendar, which here is the calendar folder's own
    // permissions: no folder yet, a folder Kelvoy may not read, or one it reads. The numbers are
    // the ones the launch line of the log prints.
    enum class SystemAccess { notDetermined = 0, restricted = 1, denied = 2, full = 3 };

    using QObject::QObject;

    [[nodiscard]] virtual SystemAccess systemAccess() const = 0;
    [[nodiscard]] bool systemFullAccess() const { return systemAccess() == SystemAccess::full; }
    // Asks for access while it is not determined (makes the calendar folder with one local
    // calendar); true when full access follows.
    virtual bool requestSystemAccess() = 0;
    // Where the user mends access that Kelvoy may not ask for itself: the calendar folder.
    [[nodiscard]] virtual QString systemFolder() const = 0;
    // Safe to call from a worker thread; reads nothing without full access.
    [[nodiscard]] virtual SystemRead readSystem(Date from, Date to) const = 0;
    // Whether any item of the system calendar, at any date, carries this iCalendar UID.
    [[nodiscard]] virtual bool systemHolds(const QString& uid) const = 0;

    // The stored accounts in stored order, each with a new request client.
    virtual QList<std::shared_ptr<GoogleAccount>> googleAccounts() = 0;
    // The stored accounts' addresses, in stored order.
    [[nodiscard]] virtual QStringList googleEmails() = 0;

    // Writing to the system calendar. Each throws a DescribedError whose sentence the user may
    // see, or the calendar layer's own error.
    //
    // A new event in the calendar that takes new events.
    virtual void systemAdd(const QString& title, Date start, Date end, const std::optional<QString>& location) = 0;
    // With `future`, every later occurrence of the event's series changes too.
    virtual void systemUpdate(const CalEvent& event, const QString& title, Date start, Date end, bool future) = 0;
    virtual void systemRemove(const CalEvent& event, bool future) = 0;
    // A copy in the event's own calendar when it takes changes, else where new events go.
    virtual void systemDuplicate(const CalEvent& event, Date start, Date end) = 0;
    // Whether the event is still stored, in a calendar that takes changes.
    [[nodiscard]] virtual bool systemCanEdit(const CalEvent& event) const = 0;
    // Where the desktop shows the event (its calendar's folder); nothing when it is gone.
    [[nodiscard]] virtual std::optional<QUrl> systemLink(const CalEvent& event) const = 0;
    // Shows a place of the system calendar on the desktop; none shows every calendar: what
    // stands in for the calendar application here.
    virtual void showSystem(const std::optional<QUrl>& place) = 0;

Q_SIGNALS:
    // The system calendar changed under us (another program, a sync).
    void systemChanged();
    // The machine came back from sleep.
    void woke();
};
