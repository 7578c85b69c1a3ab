/*
 * Builds a still picture of the week window by splitting one set of inputs between a bar and a
 * page and stacking the two over painted paper. The inputs are handed over once, in the
 * constructor. Only the moment is kept, for the paper's colour.
 */
#include "week/week_view.h"

#include "core/palette.h"
#include "ui/colors.h"
#include "week/layout/week_itinerary.h"
#include "week/layout/week_routine.h"
#include "week/week_bar.h"
#include "week/week_page.h"

#include <QPainter>
#include <QVBoxLayout>

namespace {

WeekBar::Inputs barInputs(const WeekView::Inputs& in)
{
    WeekBar::Inputs bar;
    bar.weekStart = in.weekStart;
    bar.now = in.now;
    bar.snapshot = true;
    bar.headline = in.headline;
    bar.mode = in.mode;
    bar.showsModes = in.showsModes;
    return bar;
}

WeekPage::Inputs pageInputs(const WeekView::Inputs& in)
{
    WeekPage::Inputs page;
    page.events = in.events;
    page.weekStart = in.weekStart;
    page.now = in.now;
    page.zoom = in.zoom;
    page.scrollable = false;
    page.shape = in.shape;
    page.action = in.action;
    if (in.rhythm)
        page.rhythm = WeekRoutine::of(*in.rhythm);
    page.fold = in.fold;
    // An itinerary may come without a rhythm, which is then passed as null.
    if (in.itinerary)
        page.itinerary = WeekItinerary::of(*in.itinerary, in.rhythm ? &*in.rhythm : nullptr);
    page.slide = in.slide;
    return page;
}

} // namespace

WeekView::WeekView(const Inputs& inputs, QWidget* parent)
    : QWidget(parent)
    , now_(inputs.now)
    , bar_(new WeekBar(barInputs(inputs), {}, this))
    , page_(new WeekPage(pageInputs(inputs), {}, this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(bar_);
    column->addWidget(page_, 1);
}

void WeekView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The paper follows the moment given, not the clock, so a picture keeps the same ground
    // whenever it is painted.
    painter.fillRect(rect(), qColor(Palette::at(now_).paper));
}
