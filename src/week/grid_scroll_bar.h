#pragma once

#include <QPixmap>
#include <QScrollBar>
#include <QString>

// The week grid's scroll bar, its picture kept while nothing it shows changes. The style fills
// its groove with translucent rows, which the raster engine hands to its thread pool and waits
// for: a third of a frame that repaints the page (a resize, a slide step). Under the pointer or
// while dragged it paints as usual.
class GridScrollBar final : public QScrollBar {
    Q_OBJECT
public:
    explicit GridScrollBar(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    [[nodiscard]] QString state(qreal scale) const;

    QPixmap picture_;
    QString shown_; // the state the picture shows
};
