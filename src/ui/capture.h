#pragma once

#include <QImage>
#include <QString>

class QWidget;

// Pictures of views: a widget and its children rendered into an image at a device pixel ratio
// (2 by default), on a transparent ground, with no window on screen needed.
namespace Capture {

QImage image(QWidget& widget, qreal scale = 2);
// Writes the picture as PNG; false when the file could not be written.
bool savePng(QWidget& widget, const QString& path, qreal scale = 2);

} // namespace Capture
