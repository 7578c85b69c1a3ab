/*
 * Builds today's timeline for one moment, partly from child widgets and partly by painting. The
 * constructor copies the day and the layout, takes the palette and sky phase from the day's time,
 * and places rows, band, next event and "more" button as children at the y the layout gives.
 * paintEvent draws what has no widget: the count of earlier events, the routine line, the gap and
 * the now line. Both kinds go by string keys, so that the column for a new minute can match its
 * elements with the old column's and glide from there.
 */
#include "panel/today_column.h"

#include "base/day_calendar.h"
#include "core/join_engine.h"
#include "core/time_text.h"
#include "core/titles.h"
#include "panel/answer_row.h"
#include "panel/day_row.h"
#include "store/store.h"
#include "ui/action_button.h"
#include "ui/colors.h"
#include "ui/fitted_label.h"
#include "ui/pill_button.h"
#include "ui/plain_button.h"
#include "ui/settings_label.h"
#include "ui/text_style.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The side margins are equal: 20 + 320 + 20 = 360. The three numbers depend on each other, because
// the clock's right edge is reckoned from pageWidth and x0 while the rows end at x0 +
// contentWidth.
constexpr int pageWidth = 360;
constexpr int x0 = 20;
constexpr int contentWidth = 320;
constexpr int bandHeight = 56;
constexpr int gapHeight = 48;
constexpr qreal nowLine = 1.5;
constexpr qreal nowDot = 8;
constexpr qreal labelPadding = 4;

// The sun times are looked up for the given date itself, so an event on another day is coloured by
// that day's sun.
Sky::Phase phaseAt(Date date)
{
    return Sky::phase(Sky::minuteOfDay(date), Sky::sunTimes(date));
}

QString head(const CalEvent& event)
{
    return Titles::clean(event->title).head;
}

// Layout positions are fractional and widget geometry is whole. Rounding turns 99.6 into 100,
// where a plain cast would give 99.
int at(double y)
{
    return int(std::lround(y));
}

// The layout belongs to the box once it is constructed on it. Without the zero margins the widget
// style's default ones would push the text away from the box's edge and add to its size hint.
QVBoxLayout* lines(QWidget& box, int spacing)
{
    auto* column = new QVBoxLayout(&box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

// Built once. paintEvent must measure and draw the clock with this same style, or the box behind
// the text would not fit it.
const TextStyle& nowLabelStyle()
{
    static const TextStyle style = TextStyle::system(11, QFont::DemiBold).tabular();
    return style;
}

} // namespace

TodayColumn::TodayColumn(const DayModel& day, const Horizon& layout, const PanelActions& actions, Store& store,
                         QWidget* parent)
    : QWidget(parent)
    , day_(day)
    , layout_(layout)
    , actions_(actions)
    , pal_(Palette::at(day.now))
    , phase_(phaseAt(day.now))
{
    setAttribute(Qt::WA_TranslucentBackground);
    // The children are placed by hand with no layout to size the column, so its size is fixed
    // here. Rounding up keeps a last fraction of a pixel: a height of 500.2 gives 501.
    setFixedSize(pageWidth, int(std::ceil(layout.height)));
    addRows(layout.past, true, store);
    if (layout.current)
        addBand(*layout.current);
    if (layout.next)
        addNext(*layout.next);
    addRows(layout.later, false, store);
    if (layout.more >= 1)
        addMore(layout.more);
    // The clock is painted and has no widget of its own, so the time reaches screen readers
    // through this name.
    setAccessibleName(QStringLiteral("Now, ") + TimeText::full(day.now));
}

QString TodayColumn::currentLine(const CalEvent& event, Date now)
{
    // Part minutes are cut off: 45.5 minutes before the end gives 45, and 59 seconds gives 0,
    // which reads "ending". An event already past its end gives zero or less and reads "ending"
    // too.
    const int minutes = int((event->end - now) / 60);
    QString line = minutes >= 1 ? TimeText::minutes(minutes) + QStringLiteral(" left") : QStringLiteral("ending");
    const std::optional<MeetingLink> link = JoinEngine::link(event);
    if (link && link->isCall)
        line += QStringLiteral(" · ") + link->service;
    return line;
}

QColor TodayColumn::nowColor(const Sky::Phase& phase, bool night)
{
    // Channels come in as 0 to 255 and leave as 0 to 1. At night a channel of 100 becomes 155 *
    // 0.42 + 100 = 165.1, then about 0.65; 255 stays at full, so no channel can pass 1.
    const auto lift = [night](double c) { return (night ? (255 - c) * 0.42 + c : c) / 255; };
    return QColor::fromRgbF(float(lift(phase.r)), float(lift(phase.g)), float(lift(phase.b)));
}

void TodayColumn::addRows(const QList<Horizon::Row>& rows, bool done, Store& store)
{
    for (const Horizon::Row& row : rows) {
        const CalEvent& event = row.event;
        // Finished rows pass no callbacks.
        DayRow::Fields fields = DayRow::panelRow(event, day_.now, pal_, day_.shape(event),
                                                 done ? NextAction() : day_.action(event), done,
                                                 done ? PanelActions() : actions_);
        fields.style = day_.style(event);
        auto* view = new DayRow(std::move(fields), store, this);
        view->setGeometry(x0, at(row.y), contentWidth, view->sizeHint().height());
        // The event's id is the key, so an event that was the band or the next event a minute ago
        // is still recognised as a row and glides instead of fading.
        keep(*view, event->id);
    }
}

void TodayColumn::addBand(const Horizon::Band& band)
{
    const CalEvent& event = band.event;
    // The band takes the sky of the event's start, not of the present moment, so its colour stays
    // the same while the event runs.
    const Sky::Phase phase = phaseAt(event->start);
    auto* box = new QFrame(this);
    box->setObjectName(QStringLiteral("band"));
    QColor fill = qColor(phase);
    fill.setAlphaF(pal_.isNight ? 0.24f : 0.13f);
    // The selector names the box because labels are QFrames too and would otherwise inherit the
    // fill. HexArgb keeps the alpha set above, which the plain colour name would drop.
    box->setStyleSheet(QStringLiteral("QFrame#band { background: %1; border-radius: 14px; }").arg(fill.name(QColor::HexArgb)));
    box->setGeometry(x0, at(band.y), contentWidth, bandHeight);
    keep(*box, event->id);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(12);
    auto* words = new QWidget(box);
    QVBoxLayout* column = lines(*words, 2);
    column->addWidget(new FittedLabel(head(event), TextStyle::serif(17), qColor(pal_.ink), words));
    column->addWidget(settingsLabel(currentLine(event, day_.now), TextStyle::system(12).tabular(), qColor(pal_.quiet), false, words));
    row->addWidget(words, 1);
    row->addSpacing(4);
    // Only joining gets a button here; other actions leave the band with words alone. The click
    // handler holds its own copies of the actions, event and action, because `band` is only a
    // reference and `action` a local.
    const NextAction action = day_.action(event);
    if (action.is<NextAction::Join>())
        row->addWidget(ActionButton{action, phase, [actions = actions_, event, action] { actions.act(event, action); }, pal_}.make(box));
}

void TodayColumn::addNext(const Horizon::Next& next)
{
    const CalEvent& event = next.event;
    const Sky::Phase phase = phaseAt(event->start);
    const NextAction action = day_.action(event);
    auto* block = new QWidget(this);
    QVBoxLayout* column = lines(*block, 0);
    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    auto* words = new QWidget(block);
    QVBoxLayout* stack = lines(*words, 2);
    stack->addWidget(settingsLabel(next.kicker, TextStyle::kicker(), qColor(phase.accent(pal_)), false, words));
    stack->addWidget(new FittedLabel(head(event), TextStyle::serif(17), qColor(pal_.ink), words));
    stack->addWidget(new FittedLabel(DayRow::meta(event), TextStyle::system(12).tabular(), qColor(pal_.quiet), words));
    top->addWidget(words, 1);
    top->addSpacing(4);
    // An event on another day shows no action button. Answering is left out here as well, since it
    // gets a row of its own below the words.
    const bool sameDay = DayCalendar::current().isSameDay(event->start, day_.now);
    if (sameDay && !action.is<NextAction::None>() && !action.is<NextAction::Answer>())
        top->addWidget(ActionButton{action, phase, [actions = actions_, event, action] { actions.act(event, action); }, pal_}.make(block));
    column->addLayout(top);
    // Unlike the button above, the answers do not depend on the event being today.
    if (action.is<NextAction::Answer>()) {
        column->addSpacing(8);
        auto* answers = new QHBoxLayout;
        answers->addWidget(new AnswerRow(phase, pal_, [actions = actions_, event](const QString& a) { actions.answer(event, a); }, block));
        answers->addStretch();
        column->addLayout(answers);
    }
    if (next.line) {
        column->addSpacing(8);
        auto* note = new QHBoxLayout;
        note->setSpacing(8);
        auto* dot = new QFrame(block);
        dot->setFixedSize(4, 4);
        dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 2px;").arg(qColor(phase).name()));
        note->addWidget(dot, 0, Qt::AlignVCenter);
        note->addWidget(settingsLabel(*next.line, TextStyle::system(12), qColor(pal_.ink), false, block), 1);
        column->addLayout(note);
    }
    // The height is read only after the optional answers and note are in, since the size hint
    // grows with them.
    block->setGeometry(x0, at(next.y), contentWidth, block->sizeHint().height());
    keep(*block, event->id);
}

void TodayColumn::addMore(int more)
{
    auto* button = new PlainButton({{QString::number(more) + QStringLiteral(" more"), TextStyle::system(12), qColor(pal_.quiet)}}, this);
    connect(button, &PlainButton::clicked, this, [actions = actions_] { actions.openWeek(); });
    // The button starts 24 above the column's bottom, in line with the row titles: a height of 500
    // puts it at 476.
    button->setGeometry(x0 + DayRow::titleInset(), at(layout_.height - 24), button->sizeHint().width(), button->sizeHint().height());
    keep(*button, QStringLiteral("more"));
}

// Child widgets are drawn after this and lie on top. Each key used here must be spelled as in
// `places`, or the element would not find its old place during a glide.
void TodayColumn::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TextStyle small = TextStyle::system(12);
    // The 2 is also the y that `places` reports for "earlier"; change both together. The fade goes
    // into the pen's alpha here, 0.8 at rest, while the elements below use the painter's opacity.
    if (layout_.moreDone >= 1) {
        QColor quiet = qColor(pal_.quiet);
        quiet.setAlphaF(float(0.8 * shown(QStringLiteral("earlier"))));
        painter.setPen(quiet);
        small.draw(painter, QPointF(x0 + DayRow::titleInset(), glided(QStringLiteral("earlier"), 2) + small.ascent()),
                   QString::number(layout_.moreDone) + QStringLiteral(" earlier"));
    }
    if (layout_.routine) {
        const TextStyle italic = TextStyle::system(13).italic();
        painter.setOpacity(shown(QStringLiteral("routine")));
        painter.setPen(qColor(pal_.quiet));
        italic.draw(painter, QPointF(x0, glided(QStringLiteral("routine"), layout_.routine->y) + italic.ascent()),
                    layout_.routine->text);
    }
    if (layout_.gap) {
        const Horizon::Gap& gap = *layout_.gap;
        const TextStyle number = TextStyle::serif(36, QFont::ExtraLight).tabular();
        const TextStyle unit = TextStyle::system(13);
        painter.setOpacity(shown(QStringLiteral("gap")));
        // Centres the large number in the gap's 48: a number 44 high starts 2 below the gap's y.
        // The unit and the words after it share this baseline, each starting 6 after the text
        // before it.
        const qreal baseline = glided(QStringLiteral("gap"), gap.y) + (gapHeight - number.height()) / 2 + number.ascent();
        qreal x = x0;
        painter.setPen(qColor(pal_.ink));
        number.draw(painter, QPointF(x, baseline), gap.number);
        x += number.width(gap.number) + 6;
        unit.draw(painter, QPointF(x, baseline), gap.unit);
        x += unit.width(gap.unit) + 6;
        painter.setPen(qColor(pal_.quiet));
        small.draw(painter, QPointF(x, baseline), gap.sub);
    }
    // The opacity set for the routine or the gap stays on the painter, and without this the now
    // line would fade along with them.
    painter.setOpacity(1);
    const QColor now = nowColor(phase_, pal_.isNight);
    const qreal y = glided(QStringLiteral("now"), layout_.nowY);
    painter.fillRect(QRectF(0, y, pageWidth, nowLine), now);
    painter.setPen(Qt::NoPen);
    painter.setBrush(now);
    // The dot's middle is at y - 3.25 + 4 = y + 0.75, which is the middle of the 1.5 thick line.
    painter.drawEllipse(QRectF(x0 - nowDot / 2, y - 3.25, nowDot, nowDot));
    const QString clock = TimeText::full(day_.now);
    const qreal textWidth = nowLabelStyle().width(clock);
    // The padding is added outside the margin so that the digits, not the box, end at the
    // content's right edge: 360 - 20 + 4 = 344, less the padding of 4 is 340.
    const qreal right = pageWidth - x0 + labelPadding;
    const QRectF box(right - textWidth - 2 * labelPadding, y - 7, textWidth + 2 * labelPadding, nowLabelStyle().height());
    // Painted after the line, so the paper colour breaks it behind the clock.
    painter.fillRect(box, qColor(pal_.paper));
    painter.setPen(qColor(phase_.accent(pal_)));
    nowLabelStyle().draw(painter, QPointF(box.left() + labelPadding, box.top() + nowLabelStyle().ascent()), clock);
}
