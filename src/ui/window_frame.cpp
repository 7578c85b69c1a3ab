/*
 * Reads and writes window frames as four-number arrays and turns a kept or preferred frame into
 * one that fits a screen. In place(), onScreen() first brings a kept frame to a screen,
 * frameRoom() then takes the desktop's frame off that screen's free area, and fitted() settles
 * size and position. Nothing is remembered here between calls.
 */
#include "ui/window_frame.h"

#include "base/defaults.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <limits>

namespace WindowFrame {

std::optional<QRect> stored(const Defaults& defaults, const QString& key)
{
    const QJsonArray frame = defaults.value(key).toArray();
    if (frame.size() != 4)
        return std::nullopt;
    // toInt() gives 0 for anything but a whole number, so a malformed width or height is refused
    // by the size check below, while a malformed x or y becomes 0.
    const QRect rect(frame[0].toInt(), frame[1].toInt(), frame[2].toInt(), frame[3].toInt());
    return rect.width() > 0 && rect.height() > 0 ? std::optional(rect) : std::nullopt;
}

void save(Defaults& defaults, const QString& key, const QRect& frame)
{
    defaults.setValue(key, QJsonArray {frame.x(), frame.y(), frame.width(), frame.height()});
}

QRect onScreen(const QRect& frame)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    QScreen* nearest = nullptr;
    qint64 best = std::numeric_limits<qint64>::max();
    for (QScreen* screen : screens) {
        const QRect area = screen->availableGeometry();
        if (area.contains(frame.center()))
            return frame;
        const QPoint gap = area.center() - frame.center();
        // The squared distance is enough for comparing. It is widened because a gap of 50,000
        // squares to 2,500,000,000, which overflows an int.
        const qint64 distance = qint64(gap.x()) * gap.x() + qint64(gap.y()) * gap.y();
        if (distance < best) {
            best = distance;
            nearest = screen;
        }
    }
    if (!nearest)
        return frame;
    return fitted(frame, {}, nearest->availableGeometry());
}

QRect fitted(const QRect& frame, const QSize& minimum, const QRect& area)
{
    // The area is applied last, so it wins over a larger minimum. It also keeps the upper bounds
    // of the clamps below from falling under the lower ones, which std::clamp forbids.
    QRect moved(frame.topLeft(), frame.size().expandedTo(minimum).boundedTo(area.size()));
    // QRect's right() is left + width - 1, hence the + 1: in an area from 0 to 999, a frame 300
    // wide may start at 700 at most.
    moved.moveLeft(std::clamp(moved.left(), area.left(), area.right() - moved.width() + 1));
    moved.moveTop(std::clamp(moved.top(), area.top(), area.bottom() - moved.height() + 1));
    return moved;
}

void place(QWidget& window, std::optional<QRect> kept, const QSize& preferred, const QSize& least)
{
    if (kept)
        kept = onScreen(*kept);
    const QScreen* screen = kept ? QGuiApplication::screenAt(kept->center()) : nullptr;
    if (!screen)
        screen = window.screen();
    if (!screen) {
        window.setMinimumSize(least);
        window.setGeometry(kept.value_or(QRect(QPoint(), preferred)));
        return;
    }
    const QRect area = screen->availableGeometry().marginsRemoved(frameRoom(window));
    window.setMinimumSize(least.boundedTo(area.size()));
    if (!kept) {
        kept = QRect(QPoint(), preferred);
        kept->moveCenter(area.center());
    }
    window.setGeometry(fitted(*kept, window.minimumSize(), area));
}

QMargins frameRoom(const QWidget& window)
{
    if (const QWindow* shown = window.windowHandle(); shown && !shown->frameMargins().isNull())
        return shown->frameMargins();
    const int border = window.style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
    return {border, window.style()->pixelMetric(QStyle::PM_TitleBarHeight) + border, border, border};
}

} // namespace WindowFrame
