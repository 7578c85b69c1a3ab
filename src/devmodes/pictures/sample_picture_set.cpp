// "--render": Kelvoy's own surfaces drawn from the built-in sample calendar, so the pictures
// depend only on the zone, the locale and the views' settings.
#include "devmodes/pictures/picture_modes.h"

#include "devmodes/pictures/island_stage.h"
#include "devmodes/pictures/menu_bar_strip.h"
#include "devmodes/pictures/sample_calendar.h"
#include "devmodes/pictures/snapshots.h"
#include "devmodes/pictures/widget_sheet.h"

#include <QLinearGradient>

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
        {"island-aside-reminder", soon, events.at(1).start - 1740, std::nullopt, true, 1},
        {"island-aside-no-notch", call, callAt, std::nullopt, false, 1},
    };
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
    for (const IslandShot& shot : islandShots())
        writeIsland(shot, into);
    write(menuBarStrip(), into, QStringLiteral("menubar"));
    write(widgetSheet(), into, QStringLiteral("widgets"));
    write(Picture::row({clearWidget(WidgetSize::small, {170, 170}), clearWidget(WidgetSize::medium, {364, 170})}, 0,
                       Qt::AlignVCenter),
          into, QStringLiteral("widgets-clear"));
    say(QStringLiteral("Rendered to ") + into.absolutePath());
}

} // namespace Snapshots
