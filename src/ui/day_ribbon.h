#pragma once

#include "base/date.h"

#include <QWidget>

// A thin strip of a day's sky colours from midnight to midnight, 10 points high and as wide as
// it is given, with an optional marker at the moment. Each band is its share of the width less
// a one-point gap, so bands and gaps together span the width less one point.
class DayRibbon final : public QWidget {
    Q_OBJECT
public:
    DayRibbon(Date now, bool marker, QWidget* parent = nullptr);

    // The marker's left edge at a width: its middle stands at the moment's place on the strip.
    [[nodiscard]] qreal markerX(qreal width) const;
    // The bands' widths at a width, in order.
    [[nodiscard]] QList<qreal> bandWidths(qreal width) const;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Date now_;
    bool marker_;
};
