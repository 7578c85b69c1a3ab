#pragma once

#include "base/date.h"
#include "core/cal_event.h"
#include "platform/calendarstore/calendar_store.h"
#include "sources/store_sources.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class Defaults;
class PeopleCache;

// The system calendar as the rest of Kelvoy sees it: reads the desktop's calendar store into
// `CalEvent`s with stable "a:" identifiers, finds the stored event behind one again, and writes
// changes back (one occurrence, or it and every later one of its series).
class SystemCalendar final {
public:
    // What the desktop shows in place of a calendar application: the folder of calendars.
    static inline const QString openTitle = QStringLiteral("Show in Calendar Folder");
    static inline const QString answerHandOff =
        QStringLiteral("Opened the calendar folder: answer this invitation in your calendar program.");

    // `moreOwnAddresses` gives the signed-in Google addresses, which also count as the user's.
    explicit SystemCalendar(Defaults& defaults, std::function<QStringList()> moreOwnAddresses = {});
    ~SystemCalendar();

    [[nodiscard]] CalendarStore& store() const { return *store_; }

    // True when full access was granted; never fails.
    QCoro::Task<bool> requestAccess();
    // The window's occurrences in the store's order; empty without full access.
    [[nodiscard]] QList<CalEvent> events(Date from, Date to) const;
    // The store's read: the calendars (with full access) and the window's occurrences.
    [[nodiscard]] StoreSources::SystemRead read(Date from, Date to) const;
    // Whether the event is still stored, in a calendar that takes changes.
    [[nodiscard]] bool canEdit(const CalEvent& event) const;
    // The stored occurrence behind a system-calendar event read earlier, or nothing.
    [[nodiscard]] std::optional<VdirEvent> find(const CalEvent& event) const;
    // Where the event lives, for the desktop to show: its calendar's folder.
    [[nodiscard]] std::optional<QUrl> link(const CalEvent& event) const;
    // The folder of all calendars: what "the calendar application" opens here.
    [[nodiscard]] QUrl home() const;

    // Throw KelvoyError with a sentence for the user, or the store's own error unchanged.
    // A new event in the calendar that takes new events.
    void add(const QString& title, Date start, Date end, const std::optional<QString>& location);
    void update(const CalEvent& event, const QString& title, Date start, Date end, bool future);
    void remove(const CalEvent& event, bool future);
    void duplicate(const CalEvent& event, Date start, Date end);

    // The rule moved by a number of days (its weekdays shifted); throws KelvoyError for a rule
    // that repeats on set dates.
    static RecurrenceRule shifted(const RecurrenceRule& rule, int days);

    // The "a:" identifier of an occurrence.
    static QString identifier(const VdirEvent& event);
    // The identifier of an occurrence whose own one another shares: its key, file and original
    // start, then its start.
    static QString ownIdentifier(const VdirEvent& event);

private:
    [[nodiscard]] CalEvent convert(const VdirEvent& event, PeopleCache& people) const;
    [[nodiscard]] bool hasAccess() const;
    [[nodiscard]] VdirEvent found(const CalEvent& event) const;
    void rewriteSeries(VdirEvent& event, Date newStart) const;
    [[nodiscard]] std::optional<Date> lastOccurrence(const VdirEvent& event) const;

    std::unique_ptr<CalendarStore> store_;
};
