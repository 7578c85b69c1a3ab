#pragma once

#include <QDir>
#include <QImage>
#include <QMutex>
#include <QThreadPool>

#include <vector>

class QWidget;

// Takes numbered frames of a widget: the drawing on the calling thread, the PNG encoding and the
// write on a pool of the writer's own, so painting keeps Qt's global pool to itself and the
// film's clock only pays for the drawing. Frames are drawn into the pixels of frames already
// written or prepared ahead: fresh memory of a frame's size costs several times the drawing
// the first time it is touched.
class FrameWriter final {
public:
    explicit FrameWriter(QDir folder);
    ~FrameWriter();

    // Pixels for `count` frames of the view's size, made and touched on the pool before the
    // frames are taken.
    void prepare(const QWidget& view, int count);
    // Frame "<counter as %03d>-<name>.png"; a widget that gives no picture takes no number.
    void take(QWidget& view, const QString& name);
    // Every frame handed over is on disk.
    void finish();
    [[nodiscard]] int count() const { return count_; }

private:
    // Pixels of the size, from a written frame where one is free.
    [[nodiscard]] QImage canvas(QSize pixels);
    void giveBack(QImage image);

    QDir folder_;
    int count_ = 0;
    QMutex spareLock_;
    std::vector<QImage> spare_;
    // Last, so its workers end before the spare pixels they give back go.
    QThreadPool pool_;
};
