#pragma once

#include <QString>

// The picture switches' modes. Each writes its PNG files into the folder (made with its parents),
// prints its lines and returns; the entry then ends the process.
namespace Snapshots {

// "--render": the surfaces drawn from the built-in sample calendar.
void render(const QString& path);
// "--render-alerts": the heads-up islands and the alert plans, preferring the store's events.
void renderAlerts(const QString& path);
// "--render-site": the web site's week from a sample routine and one busy week.
void renderSite(const QString& path);

} // namespace Snapshots
