#pragma once

#include "base/date.h"
#include "devmodes/pictures/picture.h"
#include "widget/shared/widget_face.h"
#include "widget/shared/widget_snapshot.h"

#include <QList>
#include <QString>

#include <optional>

// The widget without its program: snapshots made in the main program, drawn by the shared faces
// in all three sizes side by side, one row per captioned moment.
namespace Snapshots {

struct WidgetRow {
    QString caption;
    std::optional<WidgetSnapshot> snap; // none: the main program never wrote one
    Date now;
};

// The sample Friday as the store would write it at 08:00: the Friday's events, then the
// Saturday's.
WidgetSnapshot widgetSnap();
// One row of small, medium and large tiles per entry, dark where the sun has set at its moment.
Picture widgetBoard(const QList<WidgetRow>& rows);
// The board of six moments of the sample Friday, one of them before any snapshot and one stale.
Picture widgetSheet();
// One face as a tile on the board: padded, on its paper, rounded and shadowed.
Picture widgetTile(const WidgetFace& face);
// The face alone, inset by the widget's padding: its family's frame, with no background.
Picture widgetFace(const WidgetFace& face);

} // namespace Snapshots
