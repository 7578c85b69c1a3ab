#pragma once

#include "almanac/almanac_page.h"

#include <QList>
#include <QPointF>
#include <QSizeF>

#include <optional>

// The week window's month zoom level: the weeks of one month as day cells under a strip of
// weekday names, each cell with its number, the trip band, the first all-day title and the day's
// news as far as they fit. A double click opens the day; a single click does nothing.
//
// The host sets the month, the almanac of its year (`Almanac::empty()` until the year is read)
// and the current moment, again whenever one of them changes, and binds `onOpen`.
class MonthPage final : public AlmanacPage {
    Q_OBJECT
public:
    // The height of the weekday strip.
    static constexpr qreal strip = 28;

    // The grid for a page size: where the month starts and how big its cells are.
    struct Layout {
        Layout(Date month, QSizeF size);

        Date first;     // the month's first day
        Date gridStart; // the first day of the week holding `first`, the grid's first cell
        int rows = 0;
        qreal cellW = 0;
        qreal cellH = 0;

        // The day under a point; points right of or below the grid give the nearest edge cell.
        // None in the weekday strip, or when the page is too small to have cells.
        [[nodiscard]] std::optional<Date> day(QPointF at) const;
        [[nodiscard]] bool hasCells() const { return cellW > 0 && cellH > 0; }
    };

    explicit MonthPage(QWidget* parent = nullptr);

    // `month` is any moment in the month to show; the host passes its first day.
    void setPage(Date month, const Almanac& almanac, Date now);
    [[nodiscard]] Date month() const { return month_; }
    [[nodiscard]] Layout layout() const { return Layout(month_, size()); }

    // The days from `from` on, as many as its month has.
    [[nodiscard]] static QList<Date> days(Date from);
    // What a page of that size draws, its texts laid out for a device of that scale.
    [[nodiscard]] static PagePlan draw(Date month, const Almanac& almanac, Date now, QSizeF size, qreal scale = 1);

    [[nodiscard]] QString label() const override;
    [[nodiscard]] int elementCount() const override;
    [[nodiscard]] QString elementText(int index) const override;
    [[nodiscard]] Date elementDay(int index) const override;
    [[nodiscard]] QRectF elementArea(int index) const override;

protected:
    [[nodiscard]] PagePlan makePlan(QSizeF size) const override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    Date month_;
};
