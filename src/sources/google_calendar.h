#pragma once

#include "base/date.h"
#include "core/cal_event.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

class GoogleSession;

// The Google Calendar API v3 client: an account's calendars, the events of one calendar in a
// window, and the per-event look-up, answer, insertion, change and deletion. Every request goes through the
// account's session; answers are read loosely, a field of an unexpected type counting as missing.
namespace GoogleCalendar {

struct Calendar {
    QString id; // Google's calendar id
    QString name;
    bool primary = false;
    bool operator==(const Calendar&) const = default;
};

// The calendars the user sees (selected or primary, not hidden), every page of the list.
// An answer that is not the list Google sends throws: it is a failure of the account.
QCoro::Task<QList<Calendar>> calendars(GoogleSession& session);
// Every event of the calendar between the two moments, recurring ones expanded, read whole or
// not at all (an error on any page throws), at most 20 pages of 2,500.
QCoro::Task<QList<CalEvent>> events(GoogleSession& session, Calendar calendar, Date from, Date to);
// One Google event resource as a `CalEvent`; nothing for a cancelled event, one without an id
// or one whose start cannot be read.
std::optional<CalEvent> parse(const QJsonObject& item, const QString& account, const Calendar& calendar);

// Where the event starts now: nothing when it is gone (cancelled, 404, 410, unreadable start),
// the distant past when it has no timed start to compare (an all-day event).
QCoro::Task<std::optional<Date>> start(GoogleSession& session, QString calendarID, QString eventID);
// Sets the user's answer ("accepted", "declined", "tentative", "needsAction") and tells the
// other guests.
QCoro::Task<> respond(GoogleSession& session, QString calendarID, QString eventID, QString response);
// A new timed event: its title, start and end, and the place and notes when given.
struct Draft {
    QString title;
    Date start;
    Date end;
    std::optional<QString> location;
    std::optional<QString> notes;
};
// Adds the event to the calendar ("primary" for the account's own); the calendar id may carry
// Kelvoy's "g:" prefix.
QCoro::Task<> insert(GoogleSession& session, QString calendarID, Draft draft);
// Moves or retitles the event; `tellGuests` sends the other guests an update.
QCoro::Task<> patch(GoogleSession& session, QString calendarID, QString eventID, QString title, Date start,
                    Date end, bool tellGuests);
// Deletes the event and tells the other guests.
QCoro::Task<> remove(GoogleSession& session, QString calendarID, QString eventID);
// The event's address. The calendar id may carry Kelvoy's "g:" prefix; ids are encoded so that
// each stays one path segment.
QString eventPath(const GoogleSession& session, const QString& calendarID, const QString& eventID);

// An RFC 3339 date-time with a zone offset or "Z", fractional seconds allowed; nothing for
// any other text (a time without an offset is no instant).
std::optional<Date> internetDate(const QString& text);

} // namespace GoogleCalendar
