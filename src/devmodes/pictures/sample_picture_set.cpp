// "--render": Kelvoy's own surfaces drawn from the built-in sample calendar, so the pictures
// depend only on the zone, the locale and the views' settings.
#include "devmodes/pictures/picture_modes.h"

#include "command/command_view.h"
#include "devmodes/pictures/island_stage.h"
#include "devmodes/pictures/menu_bar_strip.h"
#include "devmodes/pictures/sample_calendar.h"
#include "devmodes/pictures/snapshots.h"
#include "devmodes/pictures/week_pictures.h"
#include "devmodes/pictures/widget_sheet.h"
#include "panel/day_page.h"
#include "panel/panel_view.h"
#include "store/store.h"

#include <QLinearGradient>

#include <array>
#include <utility>

namespace Snapshots {

namespace {

Moment momentOf(Moment::Kind kind, const CalEvent& event)
{
    return {kind, event, std::nullopt};
}

// The nine island pictures: at rest and stepped aside, in the housing and without one.
QList<IslandShot> islandShots()
{
    const QList<CalEvent> events = friday();
    const Moment call = momentOf(Moment::Kind::call, events.at(0));
    const Moment leave = momentOf(Moment::Kind::leave, events.at(3));
    const Moment soon = momentOf(Moment::Kind::soon, events.at(1));
    const Date callAt = at(0, 8, 59);
    const Date leaveAt = at(0, 12, 52);
    return {
        {"island-call", call, callAt, std::nullopt},
        {"island-leave", leave, leaveAt, 18},
        {"island-call-no-notch", call, callAt, std::nullopt, false},
        {"island-aside-half", call, callAt, std::nullopt, true, 0.5},
        {"island-aside-call", call, callAt, std::nullopt, true, 1},
        {"island-aside-call-lit", call, callAt, std::nullopt, true, 1, false, true},
        {"island-aside-leave", leave, leaveAt, 18, true, 1, true, false},
        {"island-aside-reminder", soon, events.at(1)->start - 1740, std::nullopt, true, 1},
        {"island-aside-no-notch", call, callAt, std::nullopt, false, 1},
    };
}

// The today panel at the moments of the sample Friday, by the label of each.
constexpr std::array<std::pair<const char*, std::pair<int, int>>, 9> panelMoments{{
    {"0848", {8, 48}}, {"0908", {9, 8}}, {"1044", {10, 44}}, {"1244", {12, 44}}, {"1439", {14, 39}},
    {"1510", {15, 10}}, {"1545", {15, 45}}, {"1840", {18, 40}}, {"2140", {21, 40}},
}};

void writePanels(Store& store, const QDir& into)
{
    for (const auto& [label, time] : panelMoments) {
        PanelView::Fields fields;
        fields.day = model(at(0, time.first, time.second), false);
        PanelView view(std::move(fields), store);
        write(Picture::of(view).onBackdrop(24), into, QStringLiteral("panel-") + QLatin1String(label));
    }
}

struct WeekShot {
    const char* name;
    QSizeF size;
    int hour;
    int minute;
    int zoom;
};

constexpr std::array<WeekShot, 5> weekShots{{
    {"week", {1240, 800}, 14, 26, 0},
    {"week-small", {760, 520}, 14, 26, 0},
    {"week-night", {1240, 800}, 21, 40, 0},
    {"week-zoomed", {1240, 800}, 14, 26, 2},
    {"week-call-and-invite", {1240, 800}, 15, 10, 0},
}};

// The sample week from its Sunday, with no readings.
void writeWeeks(const QDir& into)
{
    for (const WeekShot& shot : weekShots) {
        const Date now = at(0, shot.hour, shot.minute);
        WeekView::Inputs inputs;
        inputs.events = week();
        inputs.weekStart = at(-5, 0, 0);
        inputs.now = now;
        inputs.shape = &shape;
        inputs.action = [now](const CalEvent& event) { return weekAction(event, now); };
        inputs.zoom = shot.zoom;
        writeWeek(inputs, shot.size, into, QString::fromLatin1(shot.name));
    }
}

// The command bar over the sample Friday, as it opens with a text already typed.
void writeCommand(const QString& text, Date now, const QDir& into, const QString& name)
{
    CommandView view({text, now, friday(), std::nullopt, true, {}}, {});
    write(Picture::of(view).onBackdrop(24), into, name);
}

// The page of the Saturday after the sample Friday: only what starts that day.
void writeTomorrow(Store& store, const QDir& into)
{
    DayPage::Fields fields;
    fields.date = at(1, 0, 0);
    for (const CalEvent& event : week()) {
        if (DayCalendar::current().isSameDay(event->start, fields.date))
            fields.events.append(event);
    }
    fields.now = at(0, 14, 26);
    fields.shape = &shape;
    fields.scrollable = false;
    DayPage page(std::move(fields), store);
    write(Picture::of(page).on(Qt::white).clipped(22).onBackdrop(24), into, QStringLiteral("panel-tomorrow"));
}

// A dark, tinted face inset in its tile on the blue-green ground of a desktop.
Picture clearWidget(WidgetSize size, QSizeF frame)
{
    WidgetFace face;
    face.snap = widgetSnap();
    face.now = at(0, 14, 52);
    face.size = size;
    face.dark = true;
    face.snapshot = true;
    face.tinted = true;
    QLinearGradient ground(0, 0, 0, frame.height());
    ground.setColorAt(0, QColor::fromRgbF(0.36f, 0.58f, 0.82f));
    ground.setColorAt(1, QColor::fromRgbF(0.22f, 0.58f, 0.64f));
    return widgetFace(face).framed(frame).on(ground);
}

} // namespace

void render(const QString& path)
{
    const QDir into = folder(path);
    Store& store = Store::shared();
    writePanels(store, into);
    for (const IslandShot& shot : islandShots())
        writeIsland(shot, into);
    writeWeeks(into);
    writeCommand(QStringLiteral("lunch with ana fri 1pm at tartine"), at(0, 12, 44), into, QStringLiteral("command"));
    writeCommand({}, at(0, 8, 54), into, QStringLiteral("command-empty"));
    write(menuBarStrip(), into, QStringLiteral("menubar"));
    write(widgetSheet(), into, QStringLiteral("widgets"));
    write(Picture::row({clearWidget(WidgetSize::small, {170, 170}), clearWidget(WidgetSize::medium, {364, 170})}, 0,
                       Qt::AlignVCenter),
          into, QStringLiteral("widgets-clear"));
    writeTomorrow(store, into);
    say(QStringLiteral("Rendered to ") + into.absolutePath());
}

} // namespace Snapshots
