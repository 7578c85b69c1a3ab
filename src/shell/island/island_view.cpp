/*
 * Draws the island as one widget holding both the card and the compact strip, and owns the
 * buttons. relayout() turns the moment, the time and the travel estimate into texts and frames,
 * stores them in layout_ and words_, and passes the frames to the shared IslandAside. paintEvent()
 * works from those results, the measures and the aside's progress. The static functions choose the
 * wording and need no instance. A change of time or estimate goes through relayout() first and
 * repaints afterwards.
 */
#include "shell/island/island_view.h"

#include "base/defaults.h"
#include "core/join_engine.h"
#include "core/sky.h"
#include "core/time_text.h"
#include "core/titles.h"
#include "shell/island/island_aside.h"
#include "shell/island/island_morph.h"
#include "ui/colors.h"
#include "ui/glyph_button.h"
#include "ui/logo_mark.h"
#include "ui/pill_button.h"
#include "ui/text_fit.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal maxCardWidth = 540;
// A 96-point wing less the 12-point inset leaves 84, so words measured to fit here keep about 8
// points clear.
constexpr qreal wordsRoom = 76;
// The card's row: padding, the logo mark, and the gaps between the row's items and lines.
constexpr qreal rowLeft = 16;
constexpr qreal rowRight = 16;
constexpr qreal rowTop = 4;
constexpr qreal rowBottom = 12;
constexpr qreal rowSpacing = 12;
constexpr qreal lineSpacing = 2;
constexpr QSizeF logoSize(18, 16);
// The strip's insets: the words from the left, the buttons from the right, and between buttons.
constexpr qreal wordsInset = 12;
constexpr qreal buttonsInset = 4;
constexpr qreal buttonSpacing = 4;
constexpr int removeSide = 24;

const TextStyle& titleStyle()
{
    static const TextStyle style = TextStyle::serif(15);
    return style;
}

const TextStyle& subtitleStyle()
{
    static const TextStyle style = TextStyle::system(12).tabular();
    return style;
}

// The countdown as drawn, and as measured against its room.
const TextStyle& wordsStyle()
{
    static const TextStyle style = TextStyle::system(12, QFont::DemiBold).tabular();
    return style;
}

const TextStyle& wordsFitStyle()
{
    static const TextStyle style = TextStyle::system(12, QFont::DemiBold);
    return style;
}

// Whole minutes until a moment `seconds` away, rounded up, at least 1.
int minutesUp(double seconds)
{
    // 61 seconds gives 2, 60 gives 1, and a moment already past still gives 1.
    return std::max(1, int(std::ceil(seconds / 60)));
}

QString counted(const char* pattern, int minutes)
{
    return QString::fromLatin1(pattern).arg(minutes);
}

bool isHere(const Moment& moment)
{
    return moment.plan && moment.plan->trip.kind == Travel::Trip::Kind::here;
}

Sky::Phase phaseAt(Date start)
{
    return Sky::phase(Sky::minuteOfDay(start), Sky::sunTimes(start));
}

} // namespace

// The action button is decided once, here, from the moment's kind and place; the remove button is
// made for each moment. Without an aside the view stays at rest. The relayout at the end needs the
// buttons made, since it sizes and places them.
IslandView::IslandView(Moment moment, Date now, std::optional<int> driveMinutes, qreal notchInset, qreal notchWidth,
                       IslandAside* aside, std::function<void()> go, std::function<void()> later, QWidget* parent)
    : QWidget(parent)
    , moment_(std::move(moment))
    , now_(now)
    , driveMinutes_(driveMinutes)
    , measures_(IslandMeasures::of(notchInset, notchWidth))
    , aside_(aside)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
    const Sky::Phase phase = phaseAt(moment_.event->start);
    if (moment_.kind == Moment::Kind::call || offersDirections(moment_)) {
        action_ = new PillButton(TextStyle::system(12, QFont::DemiBold), QMarginsF(12, 4, 12, 4), this);
        action_->setColors(qColor(phase), inkOn(phase));
        if (moment_.kind == Moment::Kind::call) {
            action_->setLabel(QStringLiteral("Join"));
        } else {
            action_->setSymbol(QStringLiteral("arrow.turn.up.right"));
            action_->setAccessibleName(QStringLiteral("Directions"));
            action_->setToolTip(QStringLiteral("Directions"));
        }
        connect(action_, &QAbstractButton::clicked, this, [go] { go(); });
    }
    remove_ = new GlyphButton(QStringLiteral("xmark"), 11, QFont::Bold, removeSide, this);
    remove_->setAccessibleName(QStringLiteral("Remove this reminder"));
    connect(remove_, &QAbstractButton::clicked, this, [later] { later(); });
    if (aside_) {
        connect(aside_, &IslandAside::progressChanged, this, qOverload<>(&QWidget::update));
        connect(aside_, &IslandAside::overChanged, this, [this] {
            if (action_)
                action_->setLit(aside_->overAction());
            remove_->setLit(aside_->overRemove());
        });
    }
    relayout();
}

void IslandView::setNow(Date now)
{
    now_ = now;
    relayout();
    // Nothing on the buttons tells the time, and a button that moved repaints itself: leaving
    // them out keeps their translucent glyphs from being painted again every minute.
    QRegion changed(rect());
    for (const QWidget* button : std::initializer_list<const QWidget*> { action_, remove_ }) {
        if (button)
            changed -= button->geometry();
    }
    update(changed);
}

// The controller calls this on each refit, so an unchanged estimate returns before any layout or
// repaint.
void IslandView::setEstimate(std::optional<int> minutes)
{
    if (minutes == estimateMinutes_)
        return;
    estimateMinutes_ = minutes;
    relayout();
    update();
}

QSize IslandView::sizeHint() const
{
    return { int(std::ceil(layout_.view.width())), int(std::ceil(layout_.view.height())) };
}

// Lists the strip's wordings from longest to shortest, so that stripWords() takes the fullest one
// that fits. The call and soon kinds leave the switch and count from the event's start.
QStringList IslandView::stripCandidates(const Moment& moment, Date now)
{
    const double s = moment.event->start - now;
    switch (moment.kind) {
    case Moment::Kind::leave:
        return { QStringLiteral("Leave now"), QStringLiteral("Leave") };
    case Moment::Kind::warn: {
        // Without a leave-by time, now stands in for it, and minutesUp(0) makes that 1 min.
        const Date leaveBy = moment.plan && moment.plan->leaveBy ? *moment.plan->leaveBy : now;
        const int n = minutesUp(leaveBy - now);
        return { counted("Leave in %1 min", n), counted("Leave %1 min", n), counted("%1 min", n) };
    }
    case Moment::Kind::call:
    case Moment::Kind::soon:
        break;
    }
    // s is the seconds left: 90 gives 2 min, 31 gives 1 min, and 30 down to just above -60 reads
    // as starting now.
    if (s > 30) {
        const int n = minutesUp(s);
        return { counted("Starts in %1 min", n), counted("In %1 min", n), counted("%1 min", n) };
    }
    if (s > -60)
        return { QStringLiteral("Starting now"), QStringLiteral("Now") };
    // Past minutes round down: -119 gives 1 and -120 gives 2. The result cannot be 0, since s is
    // at most -60 here.
    const int m = int(-s / 60);
    return { counted("Started %1 min ago", m), counted("%1 min ago", m), QStringLiteral("Started") };
}

QString IslandView::stripWords(const Moment& moment, Date now)
{
    return TextFit::firstFitting(stripCandidates(moment, now), wordsFitStyle(), wordsRoom);
}

// A known trip in the moment's plan comes first, worded for the trip's own mode. Otherwise a drive
// time is taken before an estimate, either one worded for the current mode, and with neither there
// are no travel words.
std::optional<IslandView::TravelWords> IslandView::travel(const Moment& moment, std::optional<int> driveMinutes,
                                                          std::optional<int> estimateMinutes, const Defaults& defaults)
{
    if (moment.plan && moment.plan->trip.kind == Travel::Trip::Kind::known) {
        const Travel::Trip& trip = moment.plan->trip;
        return TravelWords { trip.mode.words(trip.minutes), trip.minutes };
    }
    const std::optional<int> minutes = driveMinutes ? driveMinutes : estimateMinutes;
    if (!minutes)
        return std::nullopt;
    return TravelWords { Travel::Mode::current(defaults).words(*minutes), *minutes };
}

// Gathers the pieces that the kind calls for and joins them with a middle dot. With no pieces the
// result is empty, and relayout() then leaves out the second line.
QString IslandView::subtitle(const Moment& moment, Date now, const std::optional<TravelWords>& travel)
{
    const CalEvent& event = moment.event;
    QStringList pieces;
    switch (moment.kind) {
    case Moment::Kind::call: {
        if (const auto link = JoinEngine::link(event))
            pieces << link->service;
        const QList<CalEvent::Person> others = event.others();
        if (others.size() == 1)
            pieces << QStringLiteral("with ") + others.first().first();
        else if (others.size() > 1)
            pieces << QString::number(others.size()) + QStringLiteral(" others");
        break;
    }
    case Moment::Kind::leave:
        // Arrival counts from now: at 9:00 with 25 minutes it is 9:25, and it moves on with each
        // setNow().
        if (travel)
            pieces << travel->words << QStringLiteral("arrive about ") + TimeText::full(now + travel->minutes * 60.0);
        break;
    case Moment::Kind::warn:
        if (moment.plan && moment.plan->leaveBy)
            pieces << QStringLiteral("Leave by ") + TimeText::full(*moment.plan->leaveBy);
        if (travel)
            pieces << travel->words;
        break;
    case Moment::Kind::soon:
        if (const auto place = Travel::place(event); place && !isHere(moment))
            pieces << Travel::shortPlace(*place);
        pieces << TimeText::full(event->start);
        break;
    }
    return pieces.join(QStringLiteral(" \u00B7 "));
}

// Decides both whether the view makes a directions button and whether the controller's go() may
// open directions, so the two agree. go() dereferences the place on the strength of this test.
bool IslandView::offersDirections(const Moment& moment)
{
    return Travel::place(moment.event).has_value() && !isHere(moment);
}

// Measures the texts, sizes the card around them, then centres the strip and sets its buttons from
// right to left. It runs at construction and after each change of time or estimate; the aside
// hears of it only when the card's size or one of the strip's frames has changed.
void IslandView::relayout()
{
    const IslandMeasures& m = measures_;
    const std::optional<TravelWords> trip = travel(moment_, driveMinutes_, estimateMinutes_, Defaults::standard());
    const QString title = Titles::clean(moment_.event->title).head;
    const QString detail = subtitle(moment_, now_, trip);
    const qreal textWidth = std::max(titleStyle().width(title), detail.isEmpty() ? 0 : subtitleStyle().width(detail));
    // The row's spacing also falls between the text and the flexible space after it.
    const qreal fixed = rowLeft + logoSize.width() + 2 * rowSpacing + rowRight;
    // fixed is 16 + 18 + 24 + 16 = 74. Without a housing, a 200-point text gives 274, a 100-point
    // one is raised to 192, and a 600-point one is held at 540. The lower bound keeps the card at
    // least as wide as the strip.
    const qreal inner = std::clamp(fixed + std::ceil(textWidth), m.stripInnerWidth, maxCardWidth);
    const qreal textHeight = titleStyle().height() + (detail.isEmpty() ? 0 : lineSpacing + subtitleStyle().height());

    Layout l;
    l.title = TextFit::elided(title, titleStyle(), inner - fixed, Qt::ElideRight);
    l.subtitle = TextFit::elided(detail, subtitleStyle(), inner - fixed, Qt::ElideRight);
    l.card = QSizeF(inner + 2 * m.sidePadding, m.band + rowTop + std::max(logoSize.height(), textHeight) + rowBottom + 1);
    // The view must hold both the card and the strip, as it keeps one size while the outline
    // changes.
    l.view = QSizeF(std::max(l.card.width(), m.compactSize.width()), std::max(l.card.height(), m.compactSize.height()));
    l.strip = QRectF((l.view.width() - m.compactSize.width()) / 2, 0, m.compactSize.width(), m.compactSize.height());
    // The strip's row sits above its 1-point bottom padding.
    const qreal middle = (m.compactSize.height() - 1) / 2;
    const qreal right = l.strip.right() - m.sidePadding - buttonsInset;
    l.remove = QRectF(right - removeSide, middle - removeSide / 2.0, removeSide, removeSide);
    if (action_) {
        const QSizeF size = action_->idealSize();
        l.act = QRectF(l.remove.left() - buttonSpacing - size.width(), middle - size.height() / 2, size.width(), size.height());
    }
    words_ = stripWords(moment_, now_);

    // Compared before layout_ is overwritten, or nothing would ever seem moved.
    const bool moved = l.card != layout_.card || l.strip != layout_.strip || l.act != layout_.act || l.remove != layout_.remove;
    layout_ = l;
    placeButtons();
    updateGeometry();
    if (moved && aside_) {
        // The four frames are all written before measured(), so a listener reads one consistent
        // set.
        aside_->islandSize = l.card;
        aside_->strip = l.strip;
        aside_->act = l.act;
        aside_->remove = l.remove;
        aside_->measured();
    }
}

void IslandView::placeButtons()
{
    // toAlignedRect() rounds outward: a top of 3.5 becomes 3 and a bottom of 27.5 becomes 28, so
    // no edge is cut.
    if (action_)
        action_->setGeometry(layout_.act.toAlignedRect());
    remove_->setGeometry(layout_.remove.toAlignedRect());
}

// Fills the shape and draws its edge line, which runs from white(0) at hairline 0 to white(0.1) at
// 1. Saving and restoring the painter keeps this clip from cutting the second outline of a
// cross-fade.
void IslandView::paintBlack(QPainter& painter, const QPainterPath& shape, qreal hairline) const
{
    painter.save();
    painter.fillPath(shape, Qt::black);
    // Only the inner half of the stroke shows: the stroke is clipped to the shape.
    painter.setClipPath(shape, Qt::IntersectClip);
    QPen pen(white(hairline * 0.1), 1);
    pen.setMiterLimit(10);
    painter.strokePath(shape, pen);
    painter.restore();
}

void IslandView::paintOutline(QPainter& painter, const IslandMorph& morph) const
{
    const QSizeF card = layout_.card;
    painter.translate((layout_.view.width() - card.width()) / 2, 0);
    const qreal p = morph.clamped();
    if (morph.reduceMotion) {
        // A cross-fade of the two outlines instead of a change of shape.
        painter.setOpacity(1 - p);
        // At p = 0.25 the resting outline is drawn at 0.75 and the compact one at 0.25, with its
        // edge line at zero.
        paintBlack(painter, morph.outline(0, card).path(), 1);
        painter.setOpacity(p);
        paintBlack(painter, morph.outline(1, card).path(), 0);
    } else {
        // The shape follows the raw progress, overshoot included, while the edge line fades with
        // the clamped value.
        paintBlack(painter, morph.outline(morph.progress, card).path(), 1 - p);
    }
}

// Paints back to front: the black outline, the card's content clipped to it, then the strip's
// words.
void IslandView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const IslandMorph morph { aside_ ? aside_->progress() : 0, measures_.compactSize, measures_.band, measures_.flare,
                              20, 12, aside_ && aside_->reduceMotion() };
    const QSizeF card = layout_.card;
    const OutlineKey outline { morph.progress, morph.reduceMotion, card, layout_.view };
    outline_.draw(painter, event->region(), outline, QSizeF(size()), [&](QPainter& layer) { paintOutline(layer, morph); });

    painter.save();
    painter.translate((layout_.view.width() - card.width()) / 2, 0);
    // The cross-fade shows both outlines at once, so content may appear within either.
    const QPainterPath mask = morph.reduceMotion ? morph.outline(0, card).path().united(morph.outline(1, card).path())
                                                 : morph.outline(morph.progress, card).path();
    // Nothing of the card's content shows inside the top band.
    QPainterPath below;
    below.addRect(QRectF(0, measures_.band, card.width(), card.height()));
    // The clip is set before the slide, so it stays put while the content moves up and disappears
    // under the band.
    painter.setClipPath(mask.intersected(below));
    painter.setOpacity(morph.contentOpacity());
    painter.translate(0, morph.contentOffset(card.height()));
    paintCard(painter);
    painter.restore();

    // After restore() the strip is free of the content's clip, fade and slide.
    paintStrip(painter);
}

// Repeats the text height and row positions of relayout(); the two must change together, or the
// content no longer fits the card.
void IslandView::paintCard(QPainter& painter) const
{
    const qreal textHeight = titleStyle().height() + (layout_.subtitle.isEmpty() ? 0 : lineSpacing + subtitleStyle().height());
    const qreal rowHeight = std::max(logoSize.height(), textHeight);
    const qreal top = measures_.band + rowTop;
    const qreal left = measures_.sidePadding + rowLeft;
    LogoMark::paint(painter, QRectF(QPointF(left, top + (rowHeight - logoSize.height()) / 2), logoSize), 0);

    const qreal textLeft = left + logoSize.width() + rowSpacing;
    const qreal textTop = top + (rowHeight - textHeight) / 2;
    painter.setPen(Qt::white);
    titleStyle().draw(painter, QPointF(textLeft, textTop + titleStyle().ascent()), layout_.title);
    if (layout_.subtitle.isEmpty())
        return;
    painter.setPen(white(0.66));
    const qreal subtitleTop = textTop + titleStyle().height() + lineSpacing;
    subtitleStyle().draw(painter, QPointF(textLeft, subtitleTop + subtitleStyle().ascent()), layout_.subtitle);
}

void IslandView::paintStrip(QPainter& painter) const
{
    // The same middle as in relayout(), so the words line up with the buttons.
    const qreal middle = (measures_.compactSize.height() - 1) / 2;
    const qreal baseline = middle - wordsStyle().height() / 2 + wordsStyle().ascent();
    painter.setPen(Qt::white);
    wordsStyle().draw(painter, QPointF(layout_.strip.left() + measures_.sidePadding + wordsInset, baseline), words_);
}
