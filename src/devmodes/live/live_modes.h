#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

// The switches that draw the day slide and the user's own calendar. Each writes its PNG files
// into the folder (made with its parents), prints its lines and returns; the entry then ends the
// process.
namespace Snapshots {

// "--render-slide": the sample week frozen in five phases of a one-day slide for two first days,
// the pixel differences of two pairs of phases and the week layout's cost with and without the
// slide's strip.
void renderSlide(const QString& path);
// "--render-assistant": the cached calendar around the sample Friday without the readings and
// with them: weeks, panels, widgets and the tray words, and the titles the cleaner changes.
void renderAssistant(const QString& path);
// "--render-views": the whole of 2026 read afresh from every source, drawn as a trip's week, the
// month and year pages and a sheet of command bars; on a trip (KELVOY_HOME names another zone
// than the process's) only the week on the trip. Runs while the event loop turns.
QCoro::Task<> renderViews(QString path);
// "--render-live": the cached calendar as it is, never refreshed: weeks, the lens locked on the
// largest calendar shape, the week window, the panels, settings and the widget faces.
void renderLive(const QString& path);
// "--render-next": the cached calendar, never refreshed: a coming trip's notice and review, a
// moved meeting's notice and week, the week before and after the routine is taught, and the
// welcome window's three steps.
void renderNext(const QString& path);
// "--film-slide": after one refresh, three scripted swipes and a jump to the next week of the
// week window's pages, filmed frame by frame; runs while the event loop turns.
QCoro::Task<> filmSlide(QString path);

} // namespace Snapshots
