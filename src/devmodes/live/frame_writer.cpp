#include "devmodes/live/frame_writer.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

FrameWriter::FrameWriter(QDir folder) : folder_(std::move(folder))
{
    // Two encoders keep up with a frame every 33 ms; more only take cores from the grabs.
    pool_.setMaxThreadCount(2);
}

FrameWriter::~FrameWriter()
{
    finish();
}

void FrameWriter::take(QWidget& view, const QString& name)
{
    const QImage image = view.grab().toImage();
    if (image.isNull())
        return;
    const QString path = folder_.filePath(QString::asprintf("%03d-", count_) + name + QStringLiteral(".png"));
    ++count_;
    // A failed encoding or write loses that frame only; its number stays taken.
    pool_.start([image, path] { image.save(path, "PNG"); });
}

void FrameWriter::finish()
{
    pool_.waitForDone();
}
