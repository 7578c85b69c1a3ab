/*
 * Renders widgets into images in two ways: image() draws a widget directly, while windowed() shows
 * it off screen, lets the event loop run and then grabs it. savePng() stores a picture of the
 * first kind, and uniform() tells whether a picture is blank.
 */
#include "ui/capture.h"

#include <QEventLoop>
#include <QLayout>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cmath>

namespace Capture {

namespace {

// Where the blank test looks, as fractions of the width and height.
constexpr std::array<std::pair<double, double>, 7> blankSamples{{
    {0.1, 0.1}, {0.5, 0.2}, {0.3, 0.5}, {0.8, 0.5}, {0.5, 0.8}, {0.9, 0.9}, {0.2, 0.7},
}};

// Other timers and events of the application run during this wait too, so callers must expect
// state to change under them.
void turnEventLoop(std::chrono::milliseconds time)
{
    QEventLoop loop;
    QTimer::singleShot(time, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

QImage image(QWidget& widget, qreal scale)
{
    widget.ensurePolished();
    // A widget of 100 by 50 points at scale 2 gets 200 by 100 pixels; the pixel ratio set next
    // lets it still draw in points.
    QImage picture(widget.size() * scale, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(scale);
    picture.fill(Qt::transparent);
    // Without the window background flag, the transparent fill stays wherever the widget and its
    // children paint nothing.
    widget.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    return picture;
}

bool savePng(QWidget& widget, const QString& path, qreal scale)
{
    return image(widget, scale).save(path, "PNG");
}

int fittingHeight(QWidget& widget, int width)
{
    widget.ensurePolished();
    if (QLayout* layout = widget.layout(); layout && layout->hasHeightForWidth())
        return layout->totalHeightForWidth(width);
    if (widget.hasHeightForWidth())
        return widget.heightForWidth(width);
    return int(std::ceil(qreal(widget.sizeHint().height())));
}

QImage windowed(QWidget& widget, int width, std::chrono::milliseconds settle)
{
    const int height = fittingHeight(widget, width);
    // Kept to be put back after the grab. Changing the flags hides the widget, so show() has to
    // come later.
    const Qt::WindowFlags flags = widget.windowFlags();
    widget.setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    widget.setAttribute(Qt::WA_TransparentForMouseEvents);
    widget.setAttribute(Qt::WA_ShowWithoutActivating);
    widget.setGeometry(-9000, 0, width, height);
    widget.show();
    turnEventLoop(settle);
    // Applies any layout change still pending, so the grab does not catch old positions.
    if (QLayout* layout = widget.layout())
        layout->activate();
    const QImage picture = widget.grab().toImage();
    widget.hide();
    widget.setWindowFlags(flags);
    return picture;
}

bool uniform(const QImage& picture)
{
    if (picture.width() < 5 || picture.height() < 5)
        return true;
    const QRgb reference = picture.pixel(2, 2);
    for (const auto& [fx, fy] : blankSamples) {
        if (picture.pixel(int(fx * picture.width()), int(fy * picture.height())) != reference)
            return false;
    }
    // A page drawn in one colour over most of its area (a rail and a page of the same paper)
    // can meet that colour at every sample point: only a picture with nothing else is blank.
    const QImage pixels = picture.convertToFormat(QImage::Format_ARGB32);
    // In this format each scan line is an array of QRgb values, which compare directly with what
    // pixel() returned.
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        if (std::any_of(line, line + pixels.width(), [reference](QRgb pixel) { return pixel != reference; }))
            return false;
    }
    return true;
}

} // namespace Capture
