#pragma once

#include <QImage>
#include <QString>

#include <chrono>

class QWidget;

// Pictures of views: a widget and its children rendered into an image at a device pixel ratio
// (2 by default), on a transparent ground, with no window on screen needed.
namespace Capture {

QImage image(QWidget& widget, qreal scale = 2);
// Writes the picture as PNG; false when the file could not be written.
bool savePng(QWidget& widget, const QString& path, qreal scale = 2);

// The widget as a window draws it: `width` points wide and as tall as it asks to be at that
// width (rounded up), in a frameless window at (−9000, 0) that ignores the mouse and is shown
// without activation. The event loop turns for `settle` before the grab, so whatever the widget
// finishes later (layouts, timers) is in the picture; the window is hidden again afterwards.
// The picture has the screen's pixel ratio.
QImage windowed(QWidget& widget, int width, std::chrono::milliseconds settle);
// The widget's height for a width, rounded up to a whole point: its layout's answer, else its
// size hint's.
int fittingHeight(QWidget& widget, int width);

// Whether a picture counts as blank: smaller than 5 pixels either way, or the colour of pixel
// (2, 2) all over. Seven points spread over it are looked at first, which settles most pictures.
bool uniform(const QImage& picture);

} // namespace Capture
