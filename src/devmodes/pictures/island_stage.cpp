/*
 * Poses an aside, builds the island view around it, and writes the view's picture either over a
 * mock menu bar or on a plain backdrop.
 */
#include "devmodes/pictures/island_stage.h"

#include "devmodes/pictures/snapshots.h"
#include "shell/island/island_aside.h"
#include "shell/island/island_view.h"

#include <QPainter>

namespace Snapshots {

namespace {

const QSizeF stage(640, 120);
const QSizeF housing(185, 37);

Picture fill(QSizeF size, const QColor& color)
{
    return Picture::painted(size, [size, color](QPainter& painter) { painter.fillRect(QRectF(QPointF(), size), color); });
}

} // namespace

Picture onNotch(const Picture& view)
{
    // The view has to fit the stage: one 160 points tall would make the layers 160 tall, and the
    // centred frame would cut 20 off the top and bottom.
    return Picture::layers({fill(stage, backdropGrey()), fill({stage.width(), housing.height()}, whiteLevel(0.975)),
                            fill(housing, Qt::black), view})
        .framed(stage);
}

void writeIsland(const IslandShot& shot, const QDir& folder)
{
    // The view gets this object's address, so it is declared first and destroyed last.
    IslandAside aside;
    aside.pose(shot.progress, shot.overRemove, shot.overAction);
    const qreal inset = shot.notch ? housing.height() : 0;
    const qreal width = shot.notch ? housing.width() : 0;
    IslandView view(shot.moment, shot.now, shot.driveMinutes, inset, width, &aside, [] {}, [] {});
    const Picture island = Picture::of(view);
    write(shot.notch ? onNotch(island) : island.onBackdrop(20), folder, shot.name);
}

} // namespace Snapshots
