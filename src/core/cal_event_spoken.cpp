/*
 * Builds the sentence for screen readers by gathering parts in a fixed order and joining them with
 * ", ". Title and time always come first. The place, the attendees, the calendar name and the two
 * flags follow only when their own tests pass.
 */
#include "core/cal_event.h"

#include "base/formats.h"
#include "core/physical_place.h"
#include "core/time_text.h"
#include "core/titles.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

QString titlePart(const QString& title)
{
    // Trimming comes before the empty test, so a title of blanks alone is also read as "No title".
    const QString trimmed = title.trimmed();
    const Titles::Clean cleaned = Titles::clean(trimmed.isEmpty() ? QStringLiteral("No title") : trimmed);
    return cleaned.tail ? cleaned.head + QStringLiteral(", ") + *cleaned.tail : cleaned.head;
}

QString whenPart(const CalEvent& event, const std::optional<QTimeZone>& zone)
{
    const QString day = Formats::current().formatSkeleton(event->start, QStringLiteral("EEEEMMMMd"));
    // An all-day event ends here, so its clock times and `zone` are never used.
    if (event->isAllDay)
        return day + QStringLiteral(", all day");
    return day + QStringLiteral(", ") + TimeText::clock(event->start, zone) + QStringLiteral(" to ")
           + TimeText::clock(event->end, zone);
}

// Gives the text before the first line break, or the whole text when there is none: "Room 4\nFloor
// 2" gives "Room 4".
QString firstLine(const QString& text)
{
    static const QRegularExpression lineBreak(QStringLiteral("[\\n\\r\\x{0B}\\x{0C}\\x{85}\\x{2028}\\x{2029}]"));
    return text.section(lineBreak, 0, 0);
}

QString peoplePart(const QList<CalEvent::Person>& others)
{
    QStringList names;
    for (qsizetype i = 0; i < others.size() && i < 3; ++i)
        names.append(others.at(i).first());
    QString part = QStringLiteral("with ") + names.join(QStringLiteral(", "));
    // Five attendees give three names and "and 2 more"; exactly three give no count.
    if (others.size() > 3)
        part += QStringLiteral(" and %1 more").arg(others.size() - 3);
    return part;
}

} // namespace

QString CalEvent::spoken(bool routine, bool next, const std::optional<QTimeZone>& zone) const
{
    QStringList parts{titlePart(d_->title), whenPart(*this, zone)};
    if (const auto place = PhysicalPlace::of(*this))
        parts.append(firstLine(*place));
    if (const QList<Person> attendees = others(); !attendees.isEmpty())
        parts.append(peoplePart(attendees));
    if (!d_->calendarName.contains(QLatin1Char('@')))
        parts.append(d_->calendarName);
    if (routine)
        parts.append(QStringLiteral("routine"));
    if (next)
        parts.append(QStringLiteral("next"));
    return parts.join(QStringLiteral(", "));
}
