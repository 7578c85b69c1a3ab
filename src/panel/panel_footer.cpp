/*
 * Lays out and paints the bottom row of a page. Both forms of the new-event button exist from the
 * start, and each resize shows the one that fits, so the row adapts without rebuilding widgets.
 * Taps go out through the stored callbacks. The status is painted text, cut during layout and
 * drawn from shownStatus_, while the today button is a real child that takes its place.
 */
#include "panel/panel_footer.h"

#include "ui/colors.h"
#include "ui/plain_button.h"
#include "ui/text_fit.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr int inset = 20;
constexpr int gap = 16;
constexpr int spacerMinimum = 8;
// Between the status, the spacer, the new-event button and the week button.
constexpr int gaps = 3 * gap + spacerMinimum;

const TextStyle& statusStyle()
{
    static const TextStyle style = TextStyle::system(12).tabular();
    return style;
}

PlainButton* newEventButton(const Palette& pal, bool hint, QWidget* parent)
{
    QList<PlainButton::Part> parts { { QStringLiteral("New event"), TextStyle::system(13, QFont::Medium), qColor(pal.ink) } };
    if (hint)
        parts.append({ QStringLiteral("Ctrl+K"), TextStyle::system(11), qColor(pal.quiet) });
    auto* button = new PlainButton(parts, parent);
    button->setToolTip(QStringLiteral("Add an event by typing it"));
    return button;
}

} // namespace

PanelFooter::PanelFooter(const QString& status, const Palette& pal, PanelActions actions,
                         std::optional<std::function<void()>> today, QWidget* parent)
    : QWidget(parent)
    , status_(status)
    , pal_(pal)
    , actions_(std::move(actions))
    , withHint_(newEventButton(pal, true, this))
    , withoutHint_(newEventButton(pal, false, this))
    , week_(new PlainButton({ { QStringLiteral("Week"), TextStyle::system(13, QFont::Medium), qColor(pal.ink) } }, this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedHeight(standardHeight);
    if (today) {
        today_ = new PlainButton({ { QStringLiteral("arrow.uturn.backward"), TextStyle::system(10, QFont::DemiBold),
                                     qColor(pal.ink), true },
                                   { QStringLiteral("Today"), TextStyle::system(13, QFont::Medium), qColor(pal.ink) } },
                                 this);
        // The lambda keeps its own copy of the callback, since the constructor's argument is gone
        // by the time of a tap.
        connect(today_, &QAbstractButton::clicked, this, [today = *today] { today(); });
    }
    // Both forms are wired, as either may be the visible one.
    for (PlainButton* button : { withHint_, withoutHint_ })
        connect(button, &QAbstractButton::clicked, this, [this] { actions_.openCommand(); });
    week_->setToolTip(QStringLiteral("Open the week  Ctrl+Alt+W"));
    connect(week_, &QAbstractButton::clicked, this, [this] { actions_.openWeek(); });
}

QSize PanelFooter::sizeHint() const
{
    return { 360, standardHeight };
}

bool PanelFooter::showsHint() const
{
    // Asked relative to the footer, so the answer holds even while the footer itself is not on
    // screen.
    return withHint_->isVisibleTo(this);
}

PlainButton* PanelFooter::newEvent() const
{
    return showsHint() ? withHint_ : withoutHint_;
}

void PanelFooter::resizeEvent(QResizeEvent*)
{
    place();
}

// The status and the week button keep their natural widths first; the new-event button takes
// what is left, with its hint only when that fits; the status is cut only when even the plain
// form does not fit beside it.
void PanelFooter::place()
{
    // At width 360 inner is 320 and gaps is 56. With a week button of 60 and a status of 100, room
    // is 104: a hinted button of 130 is hidden and a plain one of 80 is shown.
    const int inner = width() - 2 * inset;
    // Rounded up so that a fractional text width does not cost the status its last letters.
    const int leftNatural = today_ ? today_->sizeHint().width() : int(std::ceil(statusStyle().width(status_)));
    const int room = inner - gaps - week_->sizeHint().width() - leftNatural;
    const bool hint = withHint_->sizeHint().width() <= room;
    withHint_->setVisible(hint);
    withoutHint_->setVisible(!hint);
    PlainButton* shown = hint ? withHint_ : withoutHint_;
    const auto centred = [this](QWidget* item, int x) {
        const QSize size = item->sizeHint();
        item->setGeometry(x, (height() - size.height()) / 2, size.width(), size.height());
    };
    const int weekX = width() - inset - week_->sizeHint().width();
    centred(week_, weekX);
    // Placed from the right edge inwards: with those widths the week button starts at 280 and this
    // one at 280 - 16 - 80 = 184.
    centred(shown, weekX - gap - shown->sizeHint().width());
    // Here the status may take min(100, 320 - 56 - 60 - 80) = 100, so it stays whole.
    const int leftWidth = std::min(leftNatural, inner - gaps - week_->sizeHint().width() - shown->sizeHint().width());
    if (today_)
        centred(today_, inset);
    else
        shownStatus_ = TextFit::elided(status_, statusStyle(), leftWidth, Qt::ElideRight);
}

void PanelFooter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(QRectF(0, 0, width(), 1), qColor(pal_.hair));
    // The button stands where the status would, and shownStatus_ stays empty.
    if (today_)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(qColor(pal_.quiet));
    const qreal baseline = (height() - statusStyle().height()) / 2 + statusStyle().ascent();
    statusStyle().draw(painter, QPointF(inset, baseline), shownStatus_);
}
