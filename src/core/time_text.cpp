/*
 * Writes moments, ranges, hours and durations as short texts in the current locale's style. The
 * forms that take a zone first ask differingZone, and when it gives none they hand over to the
 * plain forms in local time. The brief forms leave out AM and PM, which they may do only after
 * is24h has told which kind of clock the locale uses. That answer is kept per locale name in a
 * table behind a mutex.
 */
#include "core/time_text.h"

#include "base/day_calendar.h"
#include "base/formats.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace {

const QString briefPattern = QStringLiteral("h:mm");

QString briefPatternOf(const Formats& formats)
{
    // A 24-hour pattern has no AM or PM to drop, so the locale's own is used unchanged.
    return TimeText::is24h() ? formats.shortTimePattern() : briefPattern;
}

// The zone to write a time in: only one whose offset at that moment differs from ours.
std::optional<QTimeZone> differingZone(Date date, const std::optional<QTimeZone>& zone)
{
    if (!zone || !zone->isValid())
        return std::nullopt;
    if (DayCalendar(*zone).secondsFromUtc(date) == DayCalendar::current().secondsFromUtc(date))
        return std::nullopt;
    return zone;
}

bool beforeNoon(Date date)
{
    return DayCalendar::current().components(date).hour < 12;
}

} // namespace

namespace TimeText {

QString full(Date date)
{
    const Formats& formats = Formats::current();
    return formats.format(date, formats.shortTimePattern());
}

QString brief(Date date)
{
    const Formats& formats = Formats::current();
    return formats.format(date, briefPatternOf(formats));
}

bool is24h()
{
    // Decided once per locale: the locale is fixed for a run, but tests switch between locales.
    static QMutex mutex;
    static QHash<QString, bool> decided;
    const Formats& formats = Formats::current();
    // Held until the answer is stored, so each locale is decided once. QMutex is not recursive, so
    // nothing called below may come back to is24h.
    QMutexLocker lock(&mutex);
    const auto known = decided.constFind(formats.localeName());
    if (known != decided.constEnd())
        return *known;
    const DayCalendar calendar = DayCalendar::current();
    // One o'clock in the afternoon tells the two clocks apart: a 12-hour pattern adds the PM
    // symbol, a 24-hour one writes 13 without it.
    const Date oneInTheAfternoon = calendar.settingTime(Date::now(), 13, 0, 0);
    const QString text = formats.format(oneInTheAfternoon, formats.shortTimePattern());
    const bool twentyFour = !text.contains(formats.pmSymbol());
    decided.insert(formats.localeName(), twentyFour);
    return twentyFour;
}

QString clock(Date date, const std::optional<QTimeZone>& zone)
{
    const auto used = differingZone(date, zone);
    if (!used)
        return full(date);
    const Formats& formats = Formats::current();
    return formats.format(date, formats.shortTimePattern(), *used);
}

QString brief(Date date, const std::optional<QTimeZone>& zone)
{
    const auto used = differingZone(date, zone);
    if (!used)
        return brief(date);
    const Formats& formats = Formats::current();
    return formats.format(date, briefPatternOf(formats), *used);
}

QString range(Date start, Date end)
{
    // When both ends fall in the same half of the day, the end's AM or PM speaks for both, as in
    // "9:00–10:30 AM". From 11:30 to 13:00 each end needs its own.
    const bool sameSide = beforeNoon(start) == beforeNoon(end);
    return (sameSide ? brief(start) : full(start)) + QChar(0x2013) + full(end);
}

QString range(Date start, Date end, const std::optional<QTimeZone>& zone)
{
    const auto used = differingZone(start, zone);
    if (!used)
        return range(start, end);
    // Both ends are brief, so in a 12-hour locale neither shows AM or PM.
    return brief(start, used) + QChar(0x2013) + brief(end, used);
}

QString hour(int hour, bool suffix)
{
    // Two digits, as in "09"; the suffix and the word "noon" belong to the 12-hour clock only.
    if (is24h())
        return QStringLiteral("%1").arg(hour, 2, 10, QLatin1Char('0'));
    if (hour == 12)
        return QStringLiteral("noon");
    // Hour 0 has remainder 0 and becomes 12, so midnight reads "12 AM", while 13 becomes "1 PM".
    const int twelve = hour % 12 == 0 ? 12 : hour % 12;
    if (!suffix)
        return QString::number(twelve);
    return QString::number(twelve) + (hour < 12 ? QStringLiteral(" AM") : QStringLiteral(" PM"));
}

QString minutes(int minutes)
{
    // Negative counts end here too, so -5 gives "-5 min".
    if (minutes < 60)
        return QString::number(minutes) + QStringLiteral(" min");
    if (minutes % 60 == 0)
        return QString::number(minutes / 60) + QLatin1Char('h');
    // The minutes are padded to two digits: 125 gives "2h 05m", while 120 has already returned
    // "2h".
    return QString::number(minutes / 60) + QStringLiteral("h ")
           + QStringLiteral("%1").arg(minutes % 60, 2, 10, QLatin1Char('0')) + QLatin1Char('m');
}

} // namespace TimeText
