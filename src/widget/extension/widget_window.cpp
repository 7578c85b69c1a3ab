/*
 * Shows one entry of a timeline as a tile and keeps it current in two ways: a change in the
 * watched folder or file rebuilds the timeline, and a single-shot timer moves on to the next entry
 * or the reload. Both lead to `showCurrent`, which fills the face, sets the timer again and asks
 * for a paint. The mouse handlers share the press position to tell a click, which opens a link,
 * from a drag, which moves the window.
 */
#include "widget/extension/widget_window.h"

#include "widget/shared/widget_size.h"

#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Further than this between press and release is a drag, not a click.
constexpr qreal dragDistance = 4;

} // namespace

WidgetWindow::WidgetWindow(WidgetSize size, Services services)
    : size_(size)
    , services_(std::move(services))
{
    setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint | Qt::WindowDoesNotAcceptFocus);
    setTitle(QStringLiteral("Kelvoy Widget"));
    if (services_.rounded) {
        // The surface format has to be set before the platform window is created; the alpha bits
        // let the corners be see-through.
        QSurfaceFormat surface = format();
        surface.setAlphaBufferSize(8);
        setFormat(surface);
    }
    const QSize frame = WidgetSizes::frame(size).toSize();
    resize(frame);
    setMinimumSize(frame);
    setMaximumSize(frame);

    next_.setTimerType(Qt::PreciseTimer);
    next_.setSingleShot(true);
    connect(&next_, &QTimer::timeout, this, &WidgetWindow::showCurrent);
    // The writer replaces the file by rename, which ends a watch on the file itself: the folder's
    // watch sees every replacement.
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &WidgetWindow::rebuild);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &WidgetWindow::rebuild);
    watchFile();
    rebuild();
}

void WidgetWindow::watchFile()
{
    const QString path = WidgetSnapshot::filePath();
    const QString folder = QFileInfo(path).absolutePath();
    if (!watcher_.directories().contains(folder))
        watcher_.addPath(folder);
    // The watcher drops a file once it is removed or renamed over, so each rebuild adds the path
    // again if the file is there.
    if (QFileInfo::exists(path) && !watcher_.files().contains(path))
        watcher_.addPath(path);
}

void WidgetWindow::rebuild()
{
    watchFile();
    timeline_ = WidgetTimeline::timeline(services_.clock(), WidgetSnapshot::load());
    showCurrent();
    Q_EMIT rebuilt();
}

void WidgetWindow::showCurrent()
{
    const Date now = services_.clock();
    // `rebuild` calls back here with the new timeline, whose reload must lie ahead of the clock or
    // the two would call each other without end.
    if (now >= timeline_.reload) {
        rebuild();
        return;
    }
    const WidgetTimeline::Entry& entry = WidgetTimeline::current(timeline_, now);
    face_.snap = entry.snap;
    face_.now = entry.date;
    face_.size = size_;
    face_.dark = WidgetEntryView::isDark(entry, services_.desktopIsDark());
    // The next entry, or the reload when the timeline has run out; a timer that fires late (after
    // sleep) picks by the clock when it comes.
    const auto later = std::upper_bound(timeline_.entries.begin(), timeline_.entries.end(), now,
                                        [](Date date, const WidgetTimeline::Entry& e) { return date < e.date; });
    // With the next entry at 10:00 and the reload at 9:30, the timer is set for 9:30.
    const Date due = later == timeline_.entries.end() ? timeline_.reload : std::min(later->date, timeline_.reload);
    // Rounded up, so the timer is not set short of the moment: 0.2 ms left becomes 1 ms. A wait
    // above an hour is cut to one, and `showCurrent` then sets the rest.
    next_.start(int(std::clamp(std::ceil((due - now) * 1000), 1.0, 3600.0 * 1000)));
    update();
}

void WidgetWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Source mode replaces the old pixels; blending a transparent colour over them would change
    // nothing.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(QRect(QPoint(), size()), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    face_.paintTile(painter, services_.rounded);
}

QString WidgetWindow::linkAt(QPointF point) const
{
    // Link positions count from the face's body, one padding in from the tile's corner.
    const QPointF inFace = point - QPointF(WidgetSizes::padding, WidgetSizes::padding);
    if (const auto link = face_.body().linkAt(inFace))
        return *link;
    return WidgetEntryView::tapURL({face_.now, face_.snap}, size_);
}

void WidgetWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        pressed_ = event->position();
}

void WidgetWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (!pressed_ || QLineF(*pressed_, event->position()).length() < dragDistance)
        return;
    // Outside the links the tile moves with the pointer, by the window manager's own move.
    if (face_.body().linkAt(*pressed_ - QPointF(WidgetSizes::padding, WidgetSizes::padding)))
        return;
    // Forgotten before the move, so a later release is not taken for a click.
    pressed_.reset();
    startSystemMove();
}

void WidgetWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (!pressed_ || event->button() != Qt::LeftButton)
        return;
    const QPointF from = *pressed_;
    pressed_.reset();
    // A release 3 across and 2 down is about 3.6 away and still a click. A press on a link dragged
    // further ends here and opens nothing.
    if (QLineF(from, event->position()).length() < dragDistance && services_.open)
        services_.open(linkAt(event->position()));
}
