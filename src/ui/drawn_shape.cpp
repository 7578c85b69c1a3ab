#include "ui/drawn_shape.h"

#include "platform/x11/compositor.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_window.h"

#include <QImage>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace {

// The window's wholly drawn pixels, in device pixels. A pixel drawn only in part is left out:
// without a compositor the X server shows its colour as kept, already multiplied by its opacity,
// so it would show darkened.
QRegion drawnRegion(QWidget& window)
{
    const QImage picture = window.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Rows of runs, top to bottom and left to right, are already the banded rectangles a region
    // is made of: handed over whole, not joined one by one at every frame of a resize.
    QList<QRect> runs;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        int x = 0;
        while (x < picture.width()) {
            while (x < picture.width() && qAlpha(line[x]) < 255)
                ++x;
            const int start = x;
            while (x < picture.width() && qAlpha(line[x]) == 255)
                ++x;
            if (x > start)
                runs.append(QRect(start, y, x - start, 1));
        }
    }
    QRegion region;
    region.setRects(runs.constData(), int(runs.size()));
    return region;
}

} // namespace

DrawnShape::DrawnShape(QWidget& window)
    : QObject(&window)
    , window_(window)
{
    window.installEventFilter(this);
    connect(&Compositor::shared(), &Compositor::changed, this, &DrawnShape::apply);
}

void DrawnShape::redraw()
{
    if (cut_)
        apply();
}

bool DrawnShape::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &window_)
        return false;
    // A widget hears of its showing before its window maps, so the window never shows uncut.
    if (event->type() == QEvent::Show)
        apply();
    // The window hears of a new size before its layout and its views take it: cut once they have.
    if (event->type() == QEvent::Resize && window_.isVisible() && !resized_) {
        resized_ = true;
        QMetaObject::invokeMethod(this, [this] {
            resized_ = false;
            apply();
        }, Qt::QueuedConnection);
    }
    return false;
}

void DrawnShape::apply()
{
    QWindow* window = window_.windowHandle();
    if (!window || !X11::connection())
        return;
    const bool cut = !Compositor::shared().running();
    if (!cut && !cut_)
        return;
    cut_ = cut;
    X11Window::setBoundingShape(*window, cut ? std::optional(drawnRegion(window_)) : std::nullopt);
}
