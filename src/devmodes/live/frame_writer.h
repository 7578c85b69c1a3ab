#pragma once

#include <QDir>
#include <QThreadPool>

class QWidget;

// Takes numbered frames of a widget: the grab on the calling thread, the PNG encoding and the
// write on a pool of the writer's own, so painting keeps Qt's global pool to itself and the
// film's clock only pays for the grab.
class FrameWriter final {
public:
    explicit FrameWriter(QDir folder);
    ~FrameWriter();

    // Frame "<counter as %03d>-<name>.png"; a widget that gives no picture takes no number.
    void take(QWidget& view, const QString& name);
    // Every frame handed over is on disk.
    void finish();
    [[nodiscard]] int count() const { return count_; }

private:
    QDir folder_;
    QThreadPool pool_;
    int count_ = 0;
};
