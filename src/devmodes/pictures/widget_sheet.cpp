/*
 * Draws widget faces as pictures and lays them out as a captioned board. widgetSheet takes the
 * sample from widgetSnap, stamps a copy for each moment and passes the rows to widgetBoard, where
 * boardRow turns each one into three tiles through widgetTile. The face holds all that a drawing
 * depends on, its own idea of the current time included, so a row shows its moment whatever the
 * real clock says.
 */
#include "devmodes/pictures/widget_sheet.h"

#include "base/day_calendar.h"
#include "core/palette.h"
#include "devmodes/pictures/sample_calendar.h"

#include <QPainter>

namespace Snapshots {

namespace {

constexpr qreal boardInset = 30;
constexpr qreal rowSpacing = 26;
constexpr qreal tileSpacing = 22;

WidgetSnapshot::Item sampleItem(const CalEvent& event)
{
    WidgetSnapshot::Item item = WidgetSnapshot::Item::of(event);
    // An event with no entry under its id keeps whatever leave-by value Item::of gave it.
    if (const auto by = leaveBy().constFind(event->id); by != leaveBy().cend())
        item.leaveBy = *by;
    item.shape = shape(event).rawValue();
    return item;
}

Picture boardRow(const WidgetRow& row)
{
    // Decided once from the row's own moment, so its three tiles agree on light or dark.
    const bool dark = Palette::nightBySun(row.now);
    QList<Picture> tiles;
    for (const WidgetSize size : {WidgetSize::small, WidgetSize::medium, WidgetSize::large}) {
        WidgetFace face;
        face.snap = row.snap;
        face.now = row.now;
        face.size = size;
        face.dark = dark;
        face.snapshot = true;
        tiles.append(widgetTile(face));
    }
    const Picture caption = Picture::text(row.caption, TextStyle::serif(17), Qt::black);
    return Picture::column({caption, Picture::row(tiles, tileSpacing, Qt::AlignTop)}, 10);
}

} // namespace

Picture widgetTile(const WidgetFace& face)
{
    // The closure holds its own copy of the face, because boardRow's is a local that ends with
    // each turn of the loop.
    return Picture::painted(WidgetSizes::frame(face.size), [face](QPainter& painter) { face.paintTile(painter, true); })
        .shadowed(QColor::fromRgbF(0, 0, 0, 0.1f), 8, {0, 3});
}

Picture widgetFace(const WidgetFace& face)
{
    // Painted at the content size with the padding added around it, whereas widgetTile paints the
    // whole frame.
    return Picture::painted(WidgetSizes::content(face.size), [face](QPainter& painter) { face.paint(painter); })
        .inset(WidgetSizes::padding);
}

WidgetSnapshot widgetSnap()
{
    WidgetSnapshot snap;
    snap.written = at(0, 8, 0);
    for (const CalEvent& event : friday())
        snap.items.append(sampleItem(event));
    const DayCalendar calendar = DayCalendar::current();
    const Date saturday = calendar.addingDays(day(), 1);
    for (const CalEvent& event : week()) {
        if (calendar.isSameDay(event->start, saturday))
            snap.items.append(sampleItem(event));
    }
    return snap;
}

Picture widgetBoard(const QList<WidgetRow>& rows)
{
    QList<Picture> shown;
    for (const WidgetRow& row : rows)
        shown.append(boardRow(row));
    return Picture::column(shown, rowSpacing).inset(boardInset).on(QColor::fromRgbF(0.93f, 0.88f, 0.84f));
}

Picture widgetSheet()
{
    WidgetSnapshot sample = widgetSnap();
    sample.allDay = QStringList{QStringLiteral("Stay at Hotel Vancouver")};
    // Each call stamps a fresh copy, so no row changes another's snapshot. Four rows are written
    // five minutes before their moment, such as 08:45 for 08:50; the last is written at 09:30 and
    // shown at 15:10, which makes it 5 hours 40 minutes old.
    const auto writtenAt = [&sample](int hour, int minute) {
        WidgetSnapshot copy = sample;
        copy.written = at(0, hour, minute);
        return std::optional(copy);
    };
    return widgetBoard({
        {QStringLiteral("08:50, standup in 10 minutes"), writtenAt(8, 45), at(0, 8, 50)},
        {QStringLiteral("12:44, time to leave soon"), writtenAt(12, 39), at(0, 12, 44)},
        {QStringLiteral("14:52, a call in 8 minutes"), writtenAt(14, 47), at(0, 14, 52)},
        {QStringLiteral("21:40, done for today"), writtenAt(21, 35), at(0, 21, 40)},
        {QStringLiteral("Before the app has run"), std::nullopt, at(0, 10, 5)},
        {QStringLiteral("The app hasn't refreshed since 09:30"), writtenAt(9, 30), at(0, 15, 10)},
    });
}

} // namespace Snapshots
