/*
 * Measures, lays out and paints a note as a capsule with an optional button. The constructor wraps
 * the text and records its widest line, from which sizeHint() derives the widget's size. capsule()
 * then works back from the actual size to the body, and both placeUndo() and paintEvent() start
 * from it, so button and text stay aligned.
 */
#include "week/week_note_view.h"

#include "ui/colors.h"
#include "ui/plain_button.h"
#include "ui/shapes.h"
#include "ui/text_fit.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal padX = 16;
constexpr qreal padY = 8;
constexpr qreal gap = 12;
constexpr qreal longest = 520; // a longer sentence wraps, two lines at most
constexpr qreal shadowRadius = 10;
constexpr qreal shadowDrop = 3;
// Room around the capsule for its shadow.
constexpr qreal room = shadowRadius + shadowDrop;

} // namespace

WeekNoteView::WeekNoteView(const WeekNote& note, const Palette& palette, QColor accent, QWidget* parent)
    : QWidget(parent)
    , palette_(palette)
    , style_(TextStyle::system(13))
    , lines_(TextFit::wrapped(note.text, style_, longest, 2))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAccessibleName(note.text);
    for (const QString& line : lines_)
        textWidth_ = std::max(textWidth_, TextFit::roundedWidth(style_, line));
    if (note.undo) {
        undo_ = new PlainButton({{QStringLiteral("Undo"), TextStyle::system(13, QFont::DemiBold), accent}}, this);
        connect(undo_, &PlainButton::clicked, this, &WeekNoteView::undoClicked);
    }
    // A hidden widget gets its resize event only when it is about to be shown, so the button is
    // also placed directly.
    resize(sizeHint());
    placeUndo();
}

QSize WeekNoteView::sizeHint() const
{
    const QSize button = undo_ ? undo_->sizeHint() : QSize();
    // Text 200 wide with a button 40 wide gives 200 + 12 + 40 + 32 = 284, and 310 with 13 of room
    // on either side.
    const qreal width = textWidth_ + (undo_ ? gap + button.width() : 0) + 2 * padX;
    // Without a button its height is -1, from an empty QSize, so the text height wins.
    const qreal height = std::max<qreal>(style_.height() * qreal(lines_.size()), button.height()) + 2 * padY;
    return {int(std::ceil(width + 2 * room)), int(std::ceil(height + 2 * room))};
}

QRectF WeekNoteView::capsule() const
{
    // Leaves 10 above and 16 below. The widest shadow ring, grown by 10 and dropped by 3, reaches
    // 7 above and 13 below, so it is not cut off.
    return QRectF(rect()).adjusted(room, room - shadowDrop, -room, -room - shadowDrop);
}

void WeekNoteView::resizeEvent(QResizeEvent*)
{
    placeUndo();
}

void WeekNoteView::placeUndo()
{
    if (!undo_)
        return;
    const QSize button = undo_->sizeHint();
    const QRectF body = capsule();
    undo_->setGeometry(int(body.right() - padX - button.width()), int(body.center().y() - button.height() / 2.0),
                       button.width(), button.height());
}

void WeekNoteView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF body = capsule();
    // A soft shadow: nested capsules, dropped a little, that add up to black at 0.08 under the
    // note and fade outward.
    constexpr int rings = 5;
    for (int i = 1; i <= rings; ++i) {
        const qreal r = shadowRadius * i / rings;
        painter.fillPath(Shapes::capsule(body.translated(0, shadowDrop).adjusted(-r, -r, r, r)),
                         QColor::fromRgbF(0, 0, 0, 0.08f / rings));
    }
    const QPainterPath shape = Shapes::capsule(body);
    painter.fillPath(shape, qColor(palette_.paper));
    // The capsule minus itself inset by 1 leaves a ring one unit wide as the outline.
    painter.fillPath(shape - Shapes::capsule(body.adjusted(1, 1, -1, -1)), qColor(palette_.ink.withAlpha(0.14)));
    painter.setPen(qColor(palette_.ink));
    const qreal lineHeight = style_.height();
    // Centres the whole block of lines: with two lines it starts one line height above the middle.
    qreal y = body.center().y() - lineHeight * qreal(lines_.size()) / 2;
    for (const QString& line : lines_) {
        style_.draw(painter, {body.left() + padX, y + style_.ascent()}, line);
        y += lineHeight;
    }
}
