/*
 * Splits a frame's work in two: take() draws on the calling thread and queues the encoding, and
 * the worker then puts the image on a spare list for a later frame. The mutex guards that list,
 * which both sides change; the counter belongs to the calling thread.
 */
#include "devmodes/live/frame_writer.h"

#include "devmodes/pictures/snapshots.h"

#include <QWidget>

#include <cmath>

FrameWriter::FrameWriter(QDir folder) : folder_(std::move(folder))
{
    // Two encoders keep up with a frame every 33 ms; more only take cores from the drawing.
    pool_.setMaxThreadCount(2);
}

FrameWriter::~FrameWriter()
{
    finish();
}

namespace {

QSize pixelsOf(const QWidget& view)
{
    const qreal dpr = view.devicePixelRatioF();
    // Rounds up so that the last partial pixel has room: 101 points at a ratio of 1.5 need 152
    // pixels.
    return {int(std::ceil(view.width() * dpr)), int(std::ceil(view.height() * dpr))};
}

} // namespace

void FrameWriter::prepare(const QWidget& view, int count)
{
    const QSize pixels = pixelsOf(view);
    if (pixels.isEmpty())
        return;
    for (int i = 0; i < count; ++i) {
        pool_.start([this, pixels] {
            QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            giveBack(std::move(image));
        });
    }
}

void FrameWriter::take(QWidget& view, const QString& name)
{
    const QSize pixels = pixelsOf(view);
    if (pixels.isEmpty())
        return;
    QImage image = canvas(pixels);
    // A reused image still carries its last frame and ratio, so both are reset before drawing.
    image.setDevicePixelRatio(view.devicePixelRatioF());
    image.fill(Qt::transparent);
    view.render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    // Three digits at least: 7 gives "007-", 1000 gives "1000-".
    const QString numbered = QString::asprintf("%03d-", count_) + name;
    ++count_;
    // A failed encoding or write loses that frame only; its number stays taken.
    pool_.start([this, image = std::move(image), numbered]() mutable {
        Snapshots::savePng(image, folder_, numbered);
        giveBack(std::move(image));
    });
}

void FrameWriter::finish()
{
    pool_.waitForDone();
}

QImage FrameWriter::canvas(QSize pixels)
{
    {
        const QMutexLocker locker(&spareLock_);
        while (!spare_.empty()) {
            QImage image = std::move(spare_.back());
            spare_.pop_back();
            // A spare of another size is dropped as it is popped, so old sizes disappear after a
            // resize.
            if (image.size() == pixels)
                return image;
        }
    }
    return QImage(pixels, QImage::Format_ARGB32_Premultiplied);
}

void FrameWriter::giveBack(QImage image)
{
    const QMutexLocker locker(&spareLock_);
    spare_.push_back(std::move(image));
}
