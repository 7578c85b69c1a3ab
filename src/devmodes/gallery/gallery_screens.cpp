// The gallery's panel, day page, command bar and detail screens.
#include "devmodes/gallery/gallery_screens.h"

#include "command/command_view.h"
#include "devmodes/gallery/gallery.h"
#include "devmodes/pictures/picture.h"
#include "panel/day_page.h"
#include "panel/event_detail.h"
#include "panel/panel_view.h"
#include "reading/free_time.h"
#include "reading/travel.h"
#include "store/store.h"

#include <array>

namespace GalleryScreens {

namespace {

// The rounding of the day pages and the widget tiles.
constexpr qreal cardRadius = 22;

void panel(const Gallery& g, const DayModel& day, const QString& name)
{
    PanelView::Fields fields;
    // The view gets its day through its own fields, so one model can serve for several pictures.
    fields.day = day;
    PanelView view(std::move(fields), Store::shared());
    g.write(Picture::of(view), name);
}

// The page's own day's events; on every day but tomorrow, q1 to q3 after them, still dated today.
QList<CalEvent> dayPageEvents(const Gallery& g, Date date, int offset)
{
    // Tomorrow, offset 1, gives q5 and q6 alone. The day after has no events of its own and gets
    // just q1 to q3. Offset 0 would list those three twice, once as the day's own and once as the
    // extras, so the callers leave today out.
    QList<CalEvent> events;
    for (const CalEvent& event : g.events) {
        if (g.calendar.isSameDay(event->start, date))
            events.append(event);
    }
    if (offset != 1)
        events += g.events.first(3);
    return events;
}

struct Phrase {
    // The name goes into the file name, the text into the command bar.
    const char* name;
    QString text;
};

void detail(const Gallery& g, const CalEvent& event, const NextAction& action, EventDetail::Mode mode,
            const QString& name)
{
    // The name brings its own hyphen: "-answer" gives "08-detail-answer", and an empty one gives
    // plain "08-detail". The shape is a dot for whatever event is passed, unlike on the other
    // screens.
    EventDetail::Fields fields;
    fields.event = event;
    fields.now = g.moment;
    fields.shape = CalendarShape::dot;
    fields.action = action;
    fields.mode = mode;
    EventDetail view(std::move(fields), Store::shared(), Travel::shared());
    g.write(Picture::of(view), QStringLiteral("08-detail") + name);
}

} // namespace

void panels(const Gallery& g)
{
    const DayModel day = g.dayModel();
    panel(g, day, QStringLiteral("01-panel-today"));
    // A copy, so the first picture's model stays as it was. Only the clock and the notices change:
    // the actions still come from the gallery, which works them out for 10:07 and not for 23:50.
    DayModel late = day;
    late.now = g.at(0, 23, 50);
    late.notices.clear();
    panel(g, late, QStringLiteral("02-panel-late"));
}

void dayPages(const Gallery& g)
{
    // Two days back, then tomorrow and two later ones. Today is left out, as its events would be
    // listed twice.
    constexpr std::array offsets{-3, -1, 1, 2, 6};
    for (int i = 0; i < int(offsets.size()); ++i) {
        const int offset = offsets.at(size_t(i));
        // Noon lies well inside the day, so comparing days doesn't hang on a midnight.
        const Date date = g.at(offset, 12, 0);
        DayPage::Fields fields;
        fields.date = date;
        fields.events = dayPageEvents(g, date, offset);
        fields.now = g.moment;
        fields.shape = Gallery::sampleShape;
        fields.action = [&g](const CalEvent& event) { return g.sampleAction(event); };
        fields.cal = g.calendar;
        DayPage view(std::move(fields), Store::shared());
        // The running number keeps the files in this order, which the offset alone would not. A
        // negative offset brings its own sign, so the first file is "03-day-0--3".
        g.write(Picture::of(view).on(Qt::white).clipped(cardRadius), QStringLiteral("03-day-%1-%2").arg(i).arg(offset));
    }
}

void commands(const Gallery& g)
{
    // The phrases lean on the sample titles: "quarterly business review" fits q1 and q5 alike,
    // "lunch" is q6, and "nothing" is in no title. Renaming a sample event can change what these
    // pictures show.
    const std::array phrases{
        Phrase{"empty", QString()},
        Phrase{"add", QStringLiteral("lunch with evangeline fri 1pm at the ferry building marketplace")},
        Phrase{"find", QStringLiteral("when is the quarterly")},
        Phrase{"move", QStringLiteral("move quarterly business review to 4pm")},
        Phrase{"push", QStringLiteral("push everything after 9 by 30 min")},
        Phrase{"cancel", QStringLiteral("cancel quarterly business review")},
        Phrase{"rename", QStringLiteral("rename lunch to Lunch with the whole design team at the new place")},
        Phrase{"missing", QStringLiteral("move nothing to 3")},
    };
    // Read once from the working hours in force, so all eight bars use the same ones.
    const CommandBar::WorkHours hours{FreeTime::workStart(), FreeTime::workEnd()};
    for (const Phrase& phrase : phrases) {
        CommandView::Callbacks callbacks;
        // Asks the shared store, not the gallery, whether something keeps an event from being
        // moved. The other callbacks stay unset, since no command is carried out.
        callbacks.blocker = [](const CalEvent& event) { return Store::shared().moveBlocker(event); };
        CommandView view({phrase.text, g.moment, g.events, std::nullopt, true, hours}, std::move(callbacks));
        g.write(Picture::of(view), QStringLiteral("07-command-") + QLatin1String(phrase.name));
    }
}

void details(const Gallery& g)
{
    CalEvent event = g.events.first();
    // The notes are added before the copies below are made, so all three events carry them. The
    // gallery's own q1 is not touched.
    event.edit().notes = QStringLiteral(
        "Agenda: numbers for Q3, hiring plan, and the roadmap for the next two quarters. Bring the deck.");
    CalEvent systemSeries = event;
    // This relies on an edit leaving the event it was copied from alone; otherwise the plain
    // picture, taken later, would show a repeating event.
    systemSeries.edit().source = CalEvent::Source::system;
    systemSeries.edit().repeats = true;
    CalEvent googleSeries = event;
    // Only made to repeat; its source stays the one the sample event came with, which is what sets
    // it apart from the system series.
    googleSeries.edit().repeats = true;
    using Mode = EventDetail::Mode;
    detail(g, event, g.sampleAction(event), Mode::view, QString());
    detail(g, g.events.at(1), NextAction::Answer{}, Mode::view, QStringLiteral("-answer"));
    // The delete and edit pictures pass an empty action, since it is the mode that matters there.
    // Only the first one asks the gallery for an action.
    detail(g, event, NextAction(), Mode::remove, QStringLiteral("-delete"));
    detail(g, systemSeries, NextAction(), Mode::edit, QStringLiteral("-edit-repeating"));
    detail(g, systemSeries, NextAction(), Mode::remove, QStringLiteral("-delete-repeating"));
    detail(g, googleSeries, NextAction(), Mode::edit, QStringLiteral("-edit-repeating-google"));
}

} // namespace GalleryScreens
