// The gallery's week window, month and year pages, More list, trip review and welcome window.
#include "devmodes/gallery/gallery_screens.h"

#include "almanac/almanac.h"
#include "almanac/month_page.h"
#include "almanac/year_page.h"
#include "devmodes/gallery/gallery.h"
#include "devmodes/pictures/picture.h"
#include "panel/away_view.h"
#include "reading/itinerary.h"
#include "settings/first_run_view.h"
#include "sources/google_errors.h"
#include "week/more_list.h"
#include "week/week_model.h"
#include "week/week_view.h"

#include <QTimeZone>

#include <array>
#include <limits>

namespace GalleryScreens {

namespace {

// The size both almanac pages are drawn at.
constexpr QSizeF almanacSize(760, 480);

// With no events there is nothing to derive a trip from, so the trip shown comes only from the
// fields the view is given.
Itinerary homeOnly()
{
    return Itinerary({}, QTimeZone::systemTimeZone());
}

Almanac sampleAlmanac(const Gallery& g)
{
    // Both itinerary and almanac read the same six events, so the pages can't disagree with the
    // other screens about the sample day.
    return Almanac(g.events, g.rhythm, Itinerary(g.events, QTimeZone::systemTimeZone()), Gallery::sampleShape);
}

void away(const Gallery& g, const Away& trip, bool sampleShapes, const QString& name)
{
    AwayView::Fields fields;
    fields.away = trip;
    fields.now = g.moment;
    fields.itinerary = homeOnly();
    if (sampleShapes)
        fields.shape = Gallery::sampleShape;
    // Without a limit the lists take their full height, so the picture holds all their rows and
    // nothing is left to scroll.
    fields.maxListHeight = std::numeric_limits<qreal>::infinity();
    AwayView view(std::move(fields));
    g.write(Picture::of(view), name);
}

FirstRunView::Found sampleFindings(const Gallery& g)
{
    FirstRunView::Found found;
    // These figures and texts are written by hand, not counted from the gallery: one event is
    // claimed next to two habits. Only the first habit's title follows the sample events. The
    // trip's dates are fixed and don't move with the day of the run.
    found.calendars = 1;
    found.events = 1;
    found.habits = {{g.events.at(0)->title, QStringLiteral("Mon, Wed and Fri at 09:30"), CalendarShape::dot},
                    {QStringLiteral("Gym"), QStringLiteral("Every day at 07:00"), CalendarShape::dot}};
    found.trips = {{QStringLiteral("Kuala Lumpur"), QStringLiteral("Oct 28 to Nov 3")}};
    found.home = QStringLiteral("Pacific Time");
    return found;
}

} // namespace

void weeks(const Gallery& g)
{
    // The width alone tells the files apart, "04-week-760" and "04-week-1272", so two sizes of the
    // same width would write to one name.
    for (const QSizeF size : {QSizeF(760, 520), QSizeF(1272, 777)}) {
        WeekView::Inputs inputs;
        inputs.events = g.events;
        inputs.weekStart = WeekModel::weekStart(g.moment);
        inputs.now = g.moment;
        inputs.shape = Gallery::sampleShape;
        // Holds the gallery by reference, which is fine as the view is gone at the end of each
        // pass. The answers are those for 10:07.
        inputs.action = [&g](const CalEvent& event) { return g.sampleAction(event); };
        inputs.rhythm = g.rhythm;
        // Fixed text that repeats the end of q1 and the start of q5. It has to be changed by hand
        // when either event's title or time changes.
        inputs.headline = QStringLiteral(
            "Now: Quarterly business review with the leadership team and partners until 10:30. Later: Quarterly "
            "business review with the leadership team and partners tomorrow at 09:00.");
        WeekView view(inputs);
        g.write(Picture::of(view, size), QStringLiteral("04-week-%1").arg(int(size.width())));
    }
}

void almanacPages(const Gallery& g)
{
    // One almanac serves both pages and is declared before them, so it outlives them.
    const Almanac almanac = sampleAlmanac(g);
    MonthPage month;
    month.setPage(g.moment, almanac, g.moment);
    g.write(Picture::of(month, almanacSize), QStringLiteral("05-month-760"));
    YearPage year;
    year.setPage(g.calendar.components(g.moment).year, almanac, g.moment);
    g.write(Picture::of(year, almanacSize), QStringLiteral("06-year-760"));
}

void more(const Gallery& g)
{
    MoreList::Fields fields;
    // Takes exactly five and needs at least that many in the gallery. The fifth is tomorrow's, so
    // the list spans two days.
    fields.events = g.events.first(5);
    fields.now = g.moment;
    fields.shape = Gallery::sampleShape;
    fields.action = [&g](const CalEvent& event) { return g.sampleAction(event); };
    // The function that would build an event's detail returns no widget. Nothing is opened while
    // the picture is taken, so none is needed.
    MoreList view(std::move(fields), [](EventDetail::Fields, QWidget*) -> QWidget* { return nullptr; });
    g.write(Picture::of(view), QStringLiteral("09-more"));
}

void trips(const Gallery& g)
{
    const CalEvent& q1 = g.events.at(0);
    Away trip;
    trip.places = {QStringLiteral("Kuala Lumpur"), QStringLiteral("Hong Kong"), QStringLiteral("Singapore")};
    // Both ends are midnights counted from the sample day, nine days apart. The times in the lists
    // below are plain text and don't follow these dates.
    trip.from = g.at(3, 0, 0);
    trip.to = g.at(12, 0, 0);
    // The first group holds q1 six times, and its text says "6 times" by hand, so the two have to
    // be changed together.
    trip.nights = {{q1->title, QList<CalEvent>(6, q1), QStringLiteral("6 times, 01:30 to 05:00"), false,
                    QStringLiteral("1")},
                   {QStringLiteral("Design critique"), {g.events.at(1)}, QStringLiteral("Wed 14 at 02:30"), true,
                    QStringLiteral("2")}};
    // Two groups: q3 twice in the first, q4 alone in the second.
    trip.home = {{{g.events.at(2), g.events.at(2)}}, {{g.events.at(3)}}};
    away(g, trip, true, QStringLiteral("10-away"));
    Away empty;
    empty.places = {QStringLiteral("Kuala Lumpur")};
    empty.from = trip.from;
    // Starts and ends at the same moment, with both lists left empty: the shortest trip the view
    // is shown.
    empty.to = trip.from;
    away(g, empty, false, QStringLiteral("10-away-empty"));
}

void firstRun(const Gallery& g)
{
    using Step = FirstRunView::Step;
    // The table below fills these members by position. Several are neighbouring bools, so swapping
    // two of them, here or in a row, still compiles and only shows in the pictures.
    struct Welcome {
        const char* name;
        Step step;
        std::optional<FirstRunView::Found> found;
        bool allowed;
        bool denied;
        int googleCount;
        bool googleBusy;
        std::optional<QString> googleProblem;
        bool loginNeedsApproval;
    };
    // Each row sets only what its step is about and leaves the rest at none, false or 0. Only the
    // "found" row carries findings, and only "find" asks for the login approval.
    const std::array welcomes{
        Welcome{"welcome-denied", Step::welcome, std::nullopt, false, true, 0, false, GoogleRefused().description(),
                false},
        Welcome{"welcome-busy", Step::welcome, std::nullopt, true, false, 2, true, std::nullopt, false},
        Welcome{"found", Step::found, sampleFindings(g), false, false, 0, false, std::nullopt, false},
        Welcome{"find", Step::find, std::nullopt, false, false, 0, false, std::nullopt, true},
    };
    // Made once and given to all four views, so they start from the same switched-on value.
    const Binding<bool> openAtLogin = Binding<bool>::held(true);
    for (const Welcome& welcome : welcomes) {
        FirstRunView::Fields fields;
        fields.step = welcome.step;
        fields.now = g.moment;
        fields.found = welcome.found;
        fields.systemAllowed = welcome.allowed;
        fields.systemDenied = welcome.denied;
        fields.googleCount = welcome.googleCount;
        fields.googleBusy = welcome.googleBusy;
        fields.googleProblem = welcome.googleProblem;
        fields.loginNeedsApproval = welcome.loginNeedsApproval;
        fields.openAtLogin = openAtLogin;
        fields.snapshot = true;
        FirstRunView view(std::move(fields));
        // The row's name ends the file name, as in "11-first-found", so names have to differ
        // between rows.
        g.write(Picture::of(view), QStringLiteral("11-first-") + QLatin1String(welcome.name));
    }
}

} // namespace GalleryScreens
