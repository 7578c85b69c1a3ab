// "--render-assistant": what the readings of the calendar add to the views, drawn from the user's
// cached events at moments around the sample Friday, each without the readings and with them.
#include "base/day_calendar.h"
#include "core/ink.h"
#include "core/prefs.h"
#include "core/sky.h"
#include "core/time_text.h"
#include "core/titles.h"
#include "devmodes/live/live_inputs.h"
#include "devmodes/live/live_modes.h"
#include "devmodes/pictures/picture.h"
#include "devmodes/pictures/sample_calendar.h"
#include "devmodes/pictures/snapshots.h"
#include "devmodes/pictures/week_pictures.h"
#include "devmodes/pictures/widget_sheet.h"
#include "panel/panel_view.h"
#include "reading/headline.h"
#include "shell/status/status_controller.h"
#include "store/store.h"
#include "ui/colors.h"
#include "week/week_model.h"

#include <array>
#include <set>

namespace {

// Size of the week pictures, except for the one that passes its own 1440 by 900.
constexpr QSizeF assistantSize(1272, 777);

// What every picture of the run reads: the store as created, its visible events and a routine
// learned from all its events without the user's own choices.
struct Reading {
    // Members are initialised in the order they are declared, so the store has to stay first: the
    // lists below read it while the struct is being built. Both are filled once, which gives all
    // pictures of a run the same visible events and routine.
    Store& store;
    QDir folder;
    QList<CalEvent> visible = store.visible();
    Rhythm rhythm{store.events(), {}};
};

// The moment is captured by value, so the returned function can outlive the caller's variables. It
// works the action out for that moment with Snapshots::weekAction, where LiveInputs::action would
// ask the store.
std::function<NextAction(const CalEvent&)> actionAt(Date now)
{
    return [now](const CalEvent& event) { return Snapshots::weekAction(event, now); };
}

// The week from the moment's own day, with the fold, the headline and the routine.
void draw(const Reading& reading, const QString& name, Date now, QSizeF size)
{
    WeekView::Inputs inputs;
    inputs.events = Snapshots::sevenDaysFrom(reading.visible, now);
    // The first column is the moment's own day, unlike in before(), which starts at the calendar
    // week. For Friday at 17:40 the week begins at Friday's midnight.
    inputs.weekStart = DayCalendar::current().startOfDay(now);
    inputs.now = now;
    inputs.shape = LiveInputs::shape(reading.store);
    inputs.action = actionAt(now);
    inputs.rhythm = reading.rhythm;
    inputs.fold = Snapshots::earlierFold(reading.visible, now, reading.rhythm);
    inputs.headline = Headline::line(now, reading.visible, reading.rhythm, false, nullptr);
    // The headline is printed as well as drawn, after the picture's name.
    Snapshots::say(name + QStringLiteral(": ") + *inputs.headline);
    Snapshots::writeWeek(inputs, size, reading.folder, name);
}

// The calendar week as the store holds it, with no readings.
void before(const Reading& reading, const QString& name, Date now)
{
    WeekView::Inputs inputs = LiveInputs::week(reading.store, WeekModel::weekStart(now), now);
    // LiveInputs::week has just filled in the store's own action look-up. It is replaced so that
    // these pictures and those from draw() take their actions from the same rule at the same
    // moment.
    inputs.action = actionAt(now);
    Snapshots::writeWeek(inputs, assistantSize, reading.folder, name);
}

// Both variants get the same events, shapes and actions; `reads` adds just the routine and what
// lies ahead. Anything set outside that branch appears in the before picture too.
DayModel day(const Reading& reading, Date now, bool reads)
{
    const DayCalendar calendar = DayCalendar::current();
    DayModel model;
    model.now = now;
    model.today = reading.store.day(now);
    const QList<CalEvent> tomorrow = reading.store.day(calendar.addingDays(now, 1));
    // With nothing tomorrow the field keeps its default, as first() may not be called on an empty
    // list.
    if (!tomorrow.isEmpty())
        model.tomorrowFirst = tomorrow.first();
    model.shape = LiveInputs::shape(reading.store);
    model.action = actionAt(now);
    if (reads) {
        model.rhythm = reading.rhythm;
        model.ahead = DayModel::aheadOf(now, reading.visible);
    }
    return model;
}

// Without the readings the widget keeps three days and no cleaned heads or routine marks.
WidgetSnapshot snap(const Reading& reading, Date now, bool reads)
{
    WidgetSnapshot snapshot;
    snapshot.written = now;
    // Counting from midnight keeps whole days whatever the hour. For Friday at 17:40 the cut is
    // Monday at 0:00, so events starting on Friday, Saturday or Sunday stay and one starting
    // exactly at the cut goes.
    const Date cut = DayCalendar::current().addingDays(DayCalendar::current().startOfDay(now), 3);
    // The item is taken by value because the before variant clears fields in it; the after variant
    // passes it on untouched, beyond the third day as well.
    for (WidgetSnapshot::Item item : reading.store.widgetItems(now)) {
        if (!reads) {
            if (!(item.start < cut))
                continue;
            item.head.reset();
            item.usual.reset();
            item.ground.reset();
        }
        snapshot.items.append(item);
    }
    return snapshot;
}

// Writes four files for a moment: for "friday-1740" these are panel-friday-1740-before,
// widget-friday-1740-before and the same two with "-after".
void panelAndWidget(const Reading& reading, const QString& moment, Date now)
{
    for (const bool reads : {false, true}) {
        const QString variant = moment + (reads ? QStringLiteral("-after") : QStringLiteral("-before"));
        PanelView::Fields fields;
        fields.day = day(reading, now, reads);
        PanelView view(std::move(fields), reading.store);
        Snapshots::write(Picture::of(view).onBackdrop(24), reading.folder, QStringLiteral("panel-") + variant);
        const Snapshots::WidgetRow row{reads ? QStringLiteral("After") : QStringLiteral("Before"),
                                       snap(reading, now, reads), now};
        Snapshots::write(Snapshots::widgetBoard({row}), reading.folder, QStringLiteral("widget-") + variant);
    }
}

// Hour and minute on the 24-hour clock, one pair for a table row, in drawing order. The size is
// written out: with fewer pairs than it states the rest would be {0, 0} and add midnight rows.
constexpr std::array<std::pair<int, int>, 11> menuTimes{{
    {6, 55}, {7, 40}, {9, 52}, {10, 24}, {11, 15}, {11, 52}, {13, 50}, {14, 30}, {15, 52}, {16, 24}, {17, 45},
}};

// Gives a picture a fixed width at its own height with the content held left, so that words of
// different lengths start at the same place in every row.
Picture leading(const Picture& picture, qreal width)
{
    return picture.framed(QSizeF(width, picture.size.height()), Qt::AlignLeft | Qt::AlignVCenter);
}

Picture cell(const QImage& logo, const QString& words, const QColor& ink)
{
    const Picture content = Picture::row({Picture::image(logo), Picture::text(words, TextStyle::system(13).tabular(), ink)}, 4,
                                         Qt::AlignVCenter);
    // The first frame pins the content left in 200 points; the second keeps that width and sets
    // the height to 24, so the grey ground has one size however long the words are.
    return leading(content.inset(QMarginsF(8, 0, 8, 0)), 200).framed(QSizeF(200, 24)).on(QColor::fromRgbF(0.965, 0.965, 0.965));
}

// The tray words of the Thursday at eleven times, without the routine and with it.
Picture menuTable(const Reading& reading)
{
    // The time given here merely picks the day. The events are fetched once and then read at the
    // time of each row.
    const Date thursday = Snapshots::at(-1, 11, 15);
    const QList<CalEvent> today = reading.store.day(thursday);
    const QString setting = Prefs::menuWords();
    // One logo, made for Thursday noon, serves all rows, so a difference between two cells lies in
    // the words.
    const QImage logo = StatusController::logo(Snapshots::at(-1, 12, 0), 2);
    const QColor ink = qColor(Ink::ink);
    const auto noLeave = [](const CalEvent&) { return std::optional<Date>(); };
    // The heading uses the same widths and gap as the rows below, 90, 200 and 200 with 18 between,
    // which makes 526 points before the margin. A width changed in one place must change in the
    // other, or the headings leave their columns.
    QList<Picture> rows{Picture::row({leading(Picture::text(QStringLiteral("Thursday"), TextStyle::serif(15), ink), 90),
                                      leading(Picture::text(QStringLiteral("Before"), TextStyle::system(12, QFont::Medium), qColor(Ink::quiet)), 200),
                                      leading(Picture::text(QStringLiteral("After"), TextStyle::system(12, QFont::Medium), qColor(Ink::quiet)), 200)},
                                     18, Qt::AlignVCenter)};
    for (const auto& [hour, minute] : menuTimes) {
        const Date now = Snapshots::at(-1, hour, minute);
        // The two calls differ in one argument, the routine: null for the plain words, the learned
        // one for the others.
        const QString plain = StatusController::words(today, now, setting, nullptr, {}, noLeave).text;
        const QString read = StatusController::words(today, now, setting, &reading.rhythm, {}, noLeave).text;
        rows.append(Picture::row({leading(Picture::text(TimeText::brief(now), TextStyle::system(13).tabular(), ink), 90),
                                  cell(logo, plain, ink), cell(logo, read, ink)},
                                 18, Qt::AlignVCenter));
    }
    return Picture::column(rows, 8).inset(24).on(Qt::white);
}

// Every visible title the cleaner changes, once each, in ascending order.
void sayTitles(const QList<CalEvent>& visible)
{
    // The set removes repeated titles and sorts them. QString compares by character code, so "Zoo"
    // comes before "apple".
    std::set<QString> titles;
    for (const CalEvent& event : visible)
        titles.insert(event->title);
    for (const QString& title : titles) {
        const Titles::Clean clean = Titles::clean(title);
        if (clean.head == title)
            continue;
        // Prints "title: <whole>  ->  <head>", followed by "  /  <tail>" when the cleaner split
        // one off.
        QString line = QStringLiteral("title: ") + title + QStringLiteral("  ->  ") + clean.head;
        if (clean.tail)
            line += QStringLiteral("  /  ") + *clean.tail;
        Snapshots::say(line);
    }
}

} // namespace

namespace Snapshots {

void renderAssistant(const QString& path)
{
    const Reading reading{Store::shared(), folder(path)};
    // The first argument of at() counts days from the sample Friday, so 0 is that Friday and -1
    // the Thursday before it.
    const Date friday1740 = at(0, 17, 40);
    const Date thursday1115 = at(-1, 11, 15);
    draw(reading, QStringLiteral("1-friday-1740"), friday1740, assistantSize);
    draw(reading, QStringLiteral("2-thursday-1115"), thursday1115, assistantSize);
    draw(reading, QStringLiteral("3-friday-night-2140"), at(0, 21, 40), assistantSize);
    // Same moment as the first picture, so the two differ in size alone.
    draw(reading, QStringLiteral("4-friday-1740-1440x900"), friday1740, QSizeF(1440, 900));
    before(reading, QStringLiteral("before-friday-1740"), friday1740);
    before(reading, QStringLiteral("before-thursday-1115"), thursday1115);
    panelAndWidget(reading, QStringLiteral("friday-1740"), friday1740);
    panelAndWidget(reading, QStringLiteral("thursday-1115"), thursday1115);
    panelAndWidget(reading, QStringLiteral("thursday-1430"), at(-1, 14, 30));
    panelAndWidget(reading, QStringLiteral("thursday-1610"), at(-1, 16, 10));
    write(menuTable(reading), reading.folder, QStringLiteral("menubar-thursday"));
    sayTitles(reading.visible);
    say(QStringLiteral("Rendered assistant week to ") + reading.folder.absolutePath());
}

} // namespace Snapshots
