/*
 * Formats the day's texts once, when built, and paints them itself, while the two arrows and the
 * ribbon are child widgets. Resizing places the children, and painting works out the label's place
 * from the same box width and arrow width, so the two must agree. The texts and arrows all take
 * their height from one baseline.
 */
#include "panel/panel_header.h"

#include "base/formats.h"
#include "panel/page_arrow.h"
#include "ui/colors.h"
#include "ui/day_ribbon.h"
#include "ui/text_style.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr int inset = 20;
constexpr int top = 16;
constexpr int rowGap = 8;
constexpr int itemGap = 8;
constexpr qreal labelMinimum = 44;

const TextStyle& weekdayStyle()
{
    static const TextStyle style = TextStyle::serif(22);
    return style;
}
const TextStyle& dateStyle()
{
    static const TextStyle style = TextStyle::system(12);
    return style;
}
const TextStyle& labelStyle()
{
    static const TextStyle style = TextStyle::system(12, QFont::Medium);
    return style;
}

} // namespace

// fields_ is declared first and so is filled before the other initialisers read it. With the
// marker the ribbon gets the present moment, without it the page's date.
PanelHeader::PanelHeader(Fields fields, QWidget* parent)
    : QWidget(parent)
    , fields_(std::move(fields))
    , weekday_(Formats::current().format(fields_.date, QStringLiteral("EEEE")))
    , dateLine_(Formats::current().formatSkeleton(fields_.date, QStringLiteral("MMMMd")))
    , prev_(new PageArrow(QStringLiteral("chevron.left"), fields_.pal, fields_.onPrev, this))
    , next_(new PageArrow(QStringLiteral("chevron.right"), fields_.pal, fields_.onNext, this))
    , ribbon_(new DayRibbon(fields_.marker ? fields_.now : fields_.date, fields_.marker, this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedHeight(standardHeight);
    prev_->setEnabled(fields_.canPrev);
}

QSize PanelHeader::sizeHint() const
{
    return { 360, standardHeight };
}

// The row stands on the first text baseline, which the serif weekday, the tallest, sets.
qreal PanelHeader::baseline() const
{
    return top + weekdayStyle().ascent();
}

// The minimum keeps the arrows in place while labels are short; a longer label widens the box, in
// whole points.
qreal PanelHeader::labelBox() const
{
    return std::max(labelMinimum, std::ceil(labelStyle().width(fields_.label)));
}

void PanelHeader::resizeEvent(QResizeEvent*)
{
    // Baseline less ascent is the label's top, and half its height more is the middle the arrows
    // are centred on.
    const qreal labelMiddle = baseline() - labelStyle().ascent() + labelStyle().height() / 2;
    const int arrowTop = int(std::lround(labelMiddle)) - prev_->height() / 2;
    const int right = width() - inset;
    next_->move(right - next_->width(), arrowTop);
    // At width 360, with arrows 24 wide and a box of 44, next starts at 316 and prev at 248,
    // leaving 272 to 316 for the label.
    prev_->move(right - next_->width() - int(labelBox()) - prev_->width(), arrowTop);
    const int rowBottom = int(std::ceil(top + weekdayStyle().height()));
    ribbon_->setGeometry(inset, rowBottom + rowGap, width() - 2 * inset, ribbon_->height());
}

void PanelHeader::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal line = baseline();
    painter.setPen(qColor(fields_.pal.ink));
    weekdayStyle().draw(painter, QPointF(inset, line), weekday_);
    painter.setPen(qColor(fields_.pal.quiet));
    dateStyle().draw(painter, QPointF(inset + weekdayStyle().width(weekday_) + itemGap, line), dateLine_);
    const qreal box = labelBox();
    // Must match the gap left between the arrows in resizeEvent.
    const qreal boxLeft = width() - inset - next_->width() - box;
    labelStyle().draw(painter, QPointF(boxLeft + (box - labelStyle().width(fields_.label)) / 2, line), fields_.label);
}
