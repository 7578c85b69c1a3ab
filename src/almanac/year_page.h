#pragma once

#include "almanac/almanac_page.h"

#include <QPointF>
#include <QSizeF>

#include <optional>

// The week window's year zoom level: twelve small months, four across and three down, each
// with its name, the places of its trips, weekday letters, trip bands and day numbers, days with
// news in bold over a dot in the sky's colour at their first news. A click on a day opens it.
//
// The host sets the year, its almanac (`Almanac::empty()` until the year is read) and the
// current moment, again whenever one of them changes, and binds `onOpen`.
class YearPage final : public AlmanacPage {
    Q_OBJECT
public:
    // Every measure of a drawing, from the page size alone. Months are numbered 1 to 12.
    struct Layout {
        QSizeF size;

        [[nodiscard]] qreal blockWidth() const { return (size.width() - 48) * 0.25; }
        [[nodiscard]] qreal blockHeight() const { return (size.height() - 28.8) / 3; }
        [[nodiscard]] qreal cellWidth() const { return (blockWidth() - 28) / 7; }
        [[nodiscard]] qreal cellHeight() const;
        // The month's block origin (X0, Y0) and the top of its grid.
        [[nodiscard]] QPointF origin(int month) const;
        [[nodiscard]] qreal gridTop(int month) const { return origin(month).y() + 50; }
        // The grid cell of a row (0…5) and a column (0…6).
        [[nodiscard]] QRectF cell(int month, int row, int column) const;
    };

    // The dates of one month of the year, by the user's week start.
    struct Month {
        Month(int year, int number);

        int number;
        Date first;     // the first day, at its start
        int lead = 0;   // the blank cells before the first day
        int length = 0; // days
        Date last;      // the last day, at its start
    };

    // The least height at which a month's rows hold their day numbers apart, at 15 points each
    // (the gallery's 480-point page has 15.4): 28.8 + 3 × (58 + 6 × 15), rounded up. On a small
    // or scaled screen a shorter page would draw them over each other, so the week window
    // scrolls a page of at least this height.
    static constexpr int leastHeight = 473;

    explicit YearPage(QWidget* parent = nullptr);

    void setPage(int year, const Almanac& almanac, Date now);
    [[nodiscard]] int year() const { return year_; }
    [[nodiscard]] Layout layout() const { return {size()}; }

    // The day under a point: none in margins, gaps, headers, weekday rows and blank cells.
    [[nodiscard]] std::optional<Date> day(QPointF at, const Layout& layout) const;
    // The trips' place names, each once, in the order they first come.
    [[nodiscard]] static QStringList placeNames(const QList<Itinerary::Stretch>& trips);
    // "March: 4 events besides routine, in Tokyo and Lisbon".
    [[nodiscard]] QString spoken(int month) const;
    // What a page of that size draws, its texts laid out for a device of that scale.
    [[nodiscard]] static PagePlan draw(int year, const Almanac& almanac, Date now, QSizeF size, qreal scale = 1);

    [[nodiscard]] QString label() const override;
    [[nodiscard]] int elementCount() const override { return 12; }
    [[nodiscard]] QString elementText(int index) const override { return spoken(index + 1); }
    [[nodiscard]] Date elementDay(int index) const override { return Month(year_, index + 1).first; }
    [[nodiscard]] QRectF elementArea(int index) const override;

protected:
    [[nodiscard]] PagePlan makePlan(QSizeF size) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int year_ = 0;
    std::optional<QPointF> pressed_;
};
