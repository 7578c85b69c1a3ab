#pragma once

#include "almanac/almanac.h"
#include "almanac/page_plan.h"
#include "base/date.h"

#include <QRectF>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

// What the month and year pages share: one widget with no children that paints its plan in
// one pass, remade whenever its values or size change, an open action, and a few elements for
// assistive technologies (the days of a month, the months of a year), each with a sentence to
// speak and the day it opens.
class AlmanacPage : public QWidget {
    Q_OBJECT
public:
    // Called with the start of the day the user opens; does nothing until the host binds it.
    std::function<void(Date)> onOpen = [](Date) {};

    [[nodiscard]] const Almanac& almanac() const { return almanac_; }
    [[nodiscard]] Date now() const { return now_; }
    [[nodiscard]] const PagePlan& plan() const { return plan_; }

    // What assistive technologies read: the page's label and its elements.
    [[nodiscard]] virtual QString label() const = 0;
    [[nodiscard]] virtual int elementCount() const = 0;
    [[nodiscard]] virtual QString elementText(int index) const = 0;
    [[nodiscard]] virtual Date elementDay(int index) const = 0;
    // In the page's own coordinates.
    [[nodiscard]] virtual QRectF elementArea(int index) const = 0;

protected:
    explicit AlmanacPage(QWidget* parent);

    // Takes new values and makes the plan again.
    void setValues(const Almanac& almanac, Date now);
    void replan();
    [[nodiscard]] virtual PagePlan makePlan(QSizeF size) const = 0;
    // Opens the day, when there is one.
    void open(std::optional<Date> day) const;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    Almanac almanac_ = Almanac::empty();
    Date now_;
    PagePlan plan_;
};
