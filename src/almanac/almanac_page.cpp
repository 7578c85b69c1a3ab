/*
 * Keeps a page's values apart from its drawing: replan() asks the subclass for a plan and
 * schedules a repaint, and paintEvent() merely replays it.
 */
#include "almanac/almanac_page.h"

#include "almanac/page_accessible.h"

#include <QPainter>

AlmanacPage::AlmanacPage(QWidget* parent)
    : QWidget(parent)
{
    PageAccessible::install();
    // The plan lays its own paper, so Qt need not clear behind it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Only stores the values; the caller must follow with replan() to see them.
void AlmanacPage::setValues(const Almanac& almanac, Date now)
{
    almanac_ = almanac;
    now_ = now;
}

void AlmanacPage::replan()
{
    plan_ = makePlan(size());
    update();
}

void AlmanacPage::open(std::optional<Date> day) const
{
    if (day)
        onOpen(*day);
}

void AlmanacPage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    plan_.paint(painter);
}

void AlmanacPage::resizeEvent(QResizeEvent*)
{
    replan();
}
