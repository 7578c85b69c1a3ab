/*
 * Gives a noticed move or cancellation its identity, its wording for the user and its stored form.
 * The time the report is about decides both how long it stays open and what the sentences say, and
 * the caller passes the present moment in. Wording runs from the headline to the time phrase,
 * which names a day only for a single meeting.
 */
#include "store/change.h"

#include "base/day_calendar.h"
#include "base/formats.h"
#include "core/json_reader.h"
#include "core/time_text.h"
#include "core/titles.h"

#include <cmath>
#include <limits>

QString Change::kindName(Kind kind)
{
    // These words go into both `id` and the stored form, so changing one makes `fromJson` refuse
    // reports saved with the old word.
    return kind == Kind::moved ? QStringLiteral("moved") : QStringLiteral("cancelled");
}

std::optional<Change::Kind> Change::kindFromName(const QString& name)
{
    if (name == QLatin1String("moved"))
        return Kind::moved;
    if (name == QLatin1String("cancelled"))
        return Kind::cancelled;
    return std::nullopt;
}

QString Change::id() const
{
    // The fraction is dropped, so starts at 1000.2 and 1000.9 seconds both give an id ending in
    // "-1000".
    const auto seconds = qint64(std::trunc(start.unix()));
    return kindName(kind) + u'-' + eventID + u'-' + QString::number(seconds);
}

bool Change::isOpen(Date now) const
{
    // Both limits are strict: a report about this very moment is closed, and so is one noticed
    // exactly 172,800 s ago.
    return relevantTime() > now && now - noticed < 172'800;
}

QString Change::headline(Date now) const
{
    const QString head = Titles::clean(title).head;
    if (kind == Kind::moved)
        return QStringLiteral("Moved: ") + head + QStringLiteral(" to ") + when(now) + u'.';
    return QStringLiteral("Cancelled: ") + head + QStringLiteral(", ") + when(now) + u'.';
}

QString Change::when(Date now) const
{
    const Date date = relevantTime();
    // A folded series has no single day to name, so the count of days takes its place.
    if (count >= 2)
        return TimeText::full(date) + QStringLiteral(" on ") + QString::number(count) + QStringLiteral(" days");
    return when(date, now);
}

QString Change::when(Date date, Date now)
{
    const DayCalendar calendar = DayCalendar::current();
    const QString time = TimeText::full(date);
    if (calendar.isSameDay(date, now))
        return QStringLiteral("today at ") + time;
    if (calendar.isSameDay(date, calendar.addingDays(now, 1)))
        return QStringLiteral("tomorrow at ") + time;
    // Seven days ahead the weekday would be today's own name again, so the weekday serves up to
    // six.
    const bool withinWeek = calendar.daysBetween(now, date) < 7;
    const QString day = withinWeek ? Formats::current().format(date, QStringLiteral("EEEE"))
                                   : Formats::current().formatSkeleton(date, QStringLiteral("MMMd"));
    return day + QStringLiteral(" at ") + time;
}

QJsonObject Change::toJson() const
{
    return {{QStringLiteral("kind"), kindName(kind)},
            {QStringLiteral("title"), title},
            {QStringLiteral("calendarID"), calendarID},
            {QStringLiteral("eventID"), eventID},
            {QStringLiteral("start"), JsonWriter::date(start)},
            {QStringLiteral("oldStart"), JsonWriter::date(oldStart)},
            {QStringLiteral("count"), count},
            {QStringLiteral("noticed"), JsonWriter::date(noticed)}};
}

std::optional<Change> Change::fromJson(const QJsonValue& value)
{
    JsonReader reader(value);
    Change change;
    const auto kind = kindFromName(reader.string(QStringLiteral("kind")));
    change.title = reader.string(QStringLiteral("title"));
    change.calendarID = reader.string(QStringLiteral("calendarID"));
    change.eventID = reader.string(QStringLiteral("eventID"));
    change.start = reader.date(QStringLiteral("start"));
    change.oldStart = reader.date(QStringLiteral("oldStart"));
    const qint64 count = reader.integer(QStringLiteral("count"));
    change.noticed = reader.date(QStringLiteral("noticed"));
    // The reads are judged together here, before anything is converted. The range test must
    // precede the cast: a count of 4,294,967,297 would narrow to 1.
    if (!reader.ok() || !kind || count < std::numeric_limits<int>::min()
        || count > std::numeric_limits<int>::max())
        return std::nullopt;
    change.kind = *kind;
    change.count = int(count);
    return change;
}
