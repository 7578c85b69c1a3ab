/*
 * Fixes one moment and derives the sample data from it, so that the gallery's screens agree on
 * what is running, what comes next and what each event's button does. Construction sets the
 * moment, dates the events from it and reads the routine from the events; the screens then take
 * these fields, ask for an action or a day model, and hand their finished pictures to the writer.
 */
#include "devmodes/gallery/gallery.h"

#include "core/join_engine.h"
#include "devmodes/pictures/picture.h"
#include "devmodes/pictures/snapshots.h"
#include "reading/travel.h"

namespace {

// How close a start makes an action due, in seconds.
constexpr double dueSoon = 600;

PanelNotice notice(const char* id, PanelNotice::Kind kind, const QString& label, const QString& text,
                   std::optional<QString> action, std::optional<QString> detail)
{
    return {QString::fromLatin1(id), kind, label, text, std::move(action), std::move(detail)};
}

} // namespace

// Fields are set in the order the class declares them, whatever the order here. The sample events
// are made on a half-built object and read its calendar and moment, and the routine reads the
// events, so moving those fields in the class would break this.
Gallery::Gallery(const QString& dir)
    : folder(Snapshots::folder(dir))
    , moment(calendar.settingTime(Date::now(), 10, 7))
    , events(sampleEvents())
    , rhythm(events, {})
{
}

Date Gallery::at(int day, int hour, int minute) const
{
    return calendar.settingTime(calendar.addingDays(moment, day), hour, minute);
}

CalendarShape Gallery::sampleShape(const CalEvent& event)
{
    return event->calendarID == QLatin1String("family") ? CalendarShape::triangle : CalendarShape::dot;
}

// The first case that fits wins, so the order is the priority. The second event starts 53 minutes
// after the moment, 3180 seconds against 600, and still wants its answer. The first began 37
// minutes ago and runs until 10:30, so if its link counts as a call, Join is already due.
NextAction Gallery::sampleAction(const CalEvent& event) const
{
    const double since = event->start - moment;
    if (event->myResponse == QStringLiteral("needsAction") && !event->organizerSelf && since > dueSoon)
        return NextAction::Answer{};
    const std::optional<MeetingLink> link = JoinEngine::link(event);
    if (link && link->isCall)
        return NextAction::Join{*link, since <= dueSoon && moment < event->end, false};
    if (const auto place = Travel::place(event); place && moment < event->start)
        return NextAction::Directions{*place};
    if (const QUrl dial(event->dialIn.value_or(QString()), QUrl::StrictMode); event->dialIn && dial.isValid())
        return NextAction::CallIn{dial};
    if (link)
        return NextAction::Open{link->url};
    return NextAction::None{};
}

DayModel Gallery::dayModel() const
{
    DayModel day;
    day.now = moment;
    for (const CalEvent& event : events) {
        if (calendar.isSameDay(event->start, moment))
            day.today.append(event);
    }
    // Picks q5 by position, so the order of the sample events matters here.
    day.tomorrowFirst = events.at(4);
    day.shape = sampleShape;
    // The function keeps a pointer to this gallery, so the model must not be used after the
    // gallery is gone.
    day.action = [this](const CalEvent& event) { return sampleAction(event); };
    day.rhythm = rhythm;
    const QString review = events.first()->title;
    day.notices = {
        notice("t", PanelNotice::Kind::trip, QStringLiteral("Trip on Wednesday"),
               QStringLiteral("Kuala Lumpur: 12 meetings at night, 3 things back home"), QStringLiteral("Review"),
               std::nullopt),
        notice("m", PanelNotice::Kind::moved, QStringLiteral("Moved"), review, QStringLiteral("Show"),
               QStringLiteral("now Wednesday at 16:00")),
        notice("c", PanelNotice::Kind::cancelled, QStringLiteral("Cancelled"), review, std::nullopt,
               QStringLiteral("tomorrow at 9:00 AM")),
        notice("a", PanelNotice::Kind::account, QStringLiteral("Google"),
               QStringLiteral("Sign in again to keep ") + account + QStringLiteral(" up to date"),
               QStringLiteral("Sign in"), std::nullopt),
    };
    return day;
}

void Gallery::write(const Picture& picture, const QString& name) const
{
    Snapshots::savePng(picture.onBackdrop(20).render(2), folder, name);
}
