/*
 * Lays out and paints a single notice in a row of fixed size. The label and text form a block
 * centred vertically; painting and button placement both derive from that block's height, so the
 * buttons stay level with the label. Clicks are passed to the callbacks in the fields.
 */
#include "panel/notice_row.h"

#include "ui/colors.h"
#include "ui/plain_button.h"
#include "ui/text_fit.h"
#include "ui/text_style.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr int inset = 20;
constexpr int itemGap = 8;
constexpr int lineGap = 2;
constexpr int crossBox = 16;

const TextStyle& textStyle()
{
    static const TextStyle style = TextStyle::system(12);
    return style;
}

qreal blockHeight()
{
    return TextStyle::kicker().height() + lineGap + textStyle().height();
}

} // namespace

// The cross reads its colour from fields_, not from the parameter, which has been moved from by
// then; this relies on fields_ being declared before dismiss_.
NoticeRow::NoticeRow(Fields fields, QWidget* parent)
    : QWidget(parent)
    , fields_(std::move(fields))
    , dismiss_(new PlainButton({{QStringLiteral("xmark"), TextStyle::system(10, QFont::DemiBold), qColor(fields_.pal.quiet), true}}, this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(rowWidth, rowHeight);
    dismiss_->setFixedSize(crossBox, crossBox);
    dismiss_->setToolTip(QStringLiteral("Dismiss"));
    dismiss_->setAccessibleName(QStringLiteral("Dismiss"));
    connect(dismiss_, &PlainButton::clicked, this, [this] { fields_.onDismiss(); });
    // Without an action the pointer stays null, which resizeEvent and callers of actionButton have
    // to allow for.
    if (fields_.notice.action) {
        const QColor accent = qColor(fields_.phase.accent(fields_.pal.isNight));
        action_ = new PlainButton({{*fields_.notice.action, TextStyle::system(12, QFont::DemiBold), accent}}, this);
        action_->setAccessibleName(*fields_.notice.action);
        connect(action_, &PlainButton::clicked, this, [this] { fields_.onAct(); });
    }
}

QColor NoticeRow::labelColor() const
{
    if (fields_.notice.kind == PanelNotice::Kind::cancelled)
        return qColor(Ink::warm);
    return qColor(fields_.phase.accent(fields_.pal.isNight));
}

QString NoticeRow::line(qreal width) const
{
    const PanelNotice& notice = fields_.notice;
    const QString detail = notice.detail ? QStringLiteral(", ") + *notice.detail : QString();
    // The detail's width is reserved first: with 320 points and a detail 80 wide, the text gets
    // 240. A detail wider than the line leaves the text no room, and is itself never shortened.
    const qreal room = std::max<qreal>(0, width - textStyle().width(detail));
    // An account notice is cut in the middle, so both ends of its text stay readable.
    const Qt::TextElideMode cut = notice.kind == PanelNotice::Kind::account ? Qt::ElideMiddle : Qt::ElideRight;
    return TextFit::elided(notice.text, textStyle(), room, cut) + detail;
}

// The first line's items are centred on the middle of the label's line.
qreal NoticeRow::firstLineMiddle() const
{
    const qreal top = (rowHeight - blockHeight()) / 2;
    return top + TextStyle::kicker().height() / 2;
}

void NoticeRow::resizeEvent(QResizeEvent*)
{
    const qreal middle = firstLineMiddle();
    const int right = width() - inset;
    // Placed from the right edge inwards: in a row 360 wide the cross starts at 324, and the
    // action, if there is one, ends at 316.
    dismiss_->move(right - crossBox, int(std::lround(middle - crossBox / 2.0)));
    if (action_) {
        const QSize size = action_->sizeHint();
        action_->setGeometry(dismiss_->x() - itemGap - size.width(), int(std::lround(middle - size.height() / 2.0)),
                             size.width(), size.height());
    }
}

void NoticeRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal top = (rowHeight - blockHeight()) / 2;
    painter.setPen(labelColor());
    TextStyle::kicker().draw(painter, QPointF(inset, top + TextStyle::kicker().ascent()), fields_.notice.label);
    painter.setPen(qColor(fields_.pal.ink));
    // The y coordinate is the line's top plus its ascent, as for the label above.
    const qreal secondLine = top + TextStyle::kicker().height() + lineGap + textStyle().ascent();
    textStyle().draw(painter, QPointF(inset, secondLine), line(width() - 2 * inset));
    // Fills the row's last point of height, y 51 to 52, between the insets.
    painter.fillRect(QRectF(inset, height() - 1, width() - 2 * inset, 1), qColor(fields_.pal.hair));
}
