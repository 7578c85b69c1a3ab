#pragma once

#include "base/date.h"
#include "devmodes/pictures/picture.h"
#include "reading/alerts.h"

#include <QDir>
#include <QString>

#include <optional>

class IslandAside;

// The island as the pictures show it: on a mock of the top of a screen with its menu bar and
// camera housing, or without a housing on the backdrop.
namespace Snapshots {

struct IslandShot {
    QString name;
    Moment moment;
    Date now;
    std::optional<int> driveMinutes;
    bool notch = true;
    // The aside pose: progress, pointer over the remove button, over the action button.
    qreal progress = 0;
    bool overRemove = false;
    bool overAction = false;
};

// The 640 × 120 point stage: backdrop, menu bar, the 185 × 37 housing and the view on top.
Picture onNotch(const Picture& view);
// Draws the island of the shot, with its own aside state, and writes it.
void writeIsland(const IslandShot& shot, const QDir& folder);

} // namespace Snapshots
