/*
 * Paints one event as a line of text around a real button for its action. The constructor settles
 * what stays the same, the cleaned title, the detail text and the button, and resizeEvent and
 * paintEvent then place everything from baseline, timeWidth and titleInset, so the columns of
 * stacked rows line up. The button is placed on resize and paintEvent reads its position to know
 * where the title must end. Clicks and menu choices leave through the callbacks in the fields,
 * which panelRow wires to the panel's actions.
 */
#include "panel/day_row.h"

#include "core/join_engine.h"
#include "core/sky.h"
#include "core/time_text.h"
#include "core/titles.h"
#include "panel/event_menu.h"
#include "panel/row_action.h"
#include "reading/travel.h"
#include "ui/colors.h"
#include "ui/plain_button.h"
#include "ui/text_fit.h"
#include "ui/text_style.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>

#include <cmath>

namespace {

constexpr int gap = 8;
constexpr int markerColumn = 12;
constexpr qreal markerSize = 6;
constexpr qreal lineGap = 2;
constexpr int minimumSpace = 8;

const TextStyle& timeStyle()
{
    static const TextStyle style = TextStyle::system(12).tabular();
    return style;
}

Sky::Phase phaseAt(Date date)
{
    return Sky::phase(Sky::minuteOfDay(date), Sky::sunTimes(date));
}

QColor faded(QColor color, qreal opacity)
{
    // Scales the alpha the colour already has: 0.5 faded by 0.6 ends at 0.3.
    color.setAlphaF(color.alphaF() * opacity);
    return color;
}

} // namespace

DayRow::DayRow(Fields fields, Store& store, QWidget* parent)
    : QWidget(parent)
    , fields_(std::move(fields))
    , store_(store)
    , title_(Titles::clean(fields_.event->title).head)
    , meta_(fields_.showMeta ? meta(fields_.event) : QString())
{
    setAttribute(Qt::WA_TranslucentBackground);
    // The tip carries the full title, since the row draws a cleaned one that may also be cut
    // short.
    setToolTip(fields_.event->title.trimmed() + QStringLiteral(" · ") + fields_.event->calendarName);
    setAccessibleName(fields_.event.spoken(fields_.style == Style::routine, false, std::nullopt)
                      + (fields_.done ? QStringLiteral(", done") : QString()));
    // A done row keeps button_ null, which resizeEvent and paintEvent both allow for; its title
    // then runs to the right edge.
    if (!fields_.done) {
        const RowAction action{fields_.action, phaseAt(fields_.event->start), fields_.pal, fields_.onAct, fields_.onAnswer};
        button_ = action.make(this);
    }
}

DayRow::Fields DayRow::panelRow(const CalEvent& event, Date now, const Palette& pal, CalendarShape shape,
                                const NextAction& action, bool done, const PanelActions& actions)
{
    Fields fields;
    fields.event = event;
    fields.now = now;
    fields.pal = pal;
    fields.shape = shape;
    fields.action = action;
    fields.done = done;
    // The callbacks hold their own copies of the event and the actions, so they do not depend on
    // the caller's objects staying alive.
    fields.onAct = [actions, event](const NextAction& a) { actions.act(event, a); };
    fields.onAnswer = [actions, event](const QString& answer) { actions.answer(event, answer); };
    fields.onOpen = [actions] { actions.openWeek(); };
    return fields;
}

int DayRow::timeWidth()
{
    // Worked out at the first call and kept from then on, as is the inset built on it.
    static const int width = TimeText::is24h() ? 44 : 60;
    return width;
}

int DayRow::titleInset()
{
    // On a 24-hour clock this is 44 + 8 + 12 + 8 = 72, otherwise 88.
    static const int inset = timeWidth() + gap + markerColumn + gap;
    return inset;
}

const TextStyle& DayRow::titleFont(Style style)
{
    static const TextStyle plain = TextStyle::system(13);
    static const TextStyle routine = TextStyle::system(13).italic();
    static const TextStyle news = TextStyle::system(13, QFont::DemiBold);
    switch (style) {
    case Style::routine:
        return routine;
    case Style::news:
        return news;
    case Style::plain:
        break;
    }
    return plain;
}

QString DayRow::meta(const CalEvent& event)
{
    QStringList parts{TimeText::range(event->start, event->end)};
    const std::optional<MeetingLink> link = JoinEngine::link(event);
    // Only a call's link names its service here. An event with another kind of link shows its
    // place, if it has one.
    if (link && link->isCall)
        parts.append(link->service);
    else if (const std::optional<QString> place = Travel::place(event))
        parts.append(*place);
    const QList<CalEvent::Person> others = event.others();
    if (others.size() == 1)
        parts.append(others.first().first());
    else if (others.size() > 1)
        parts.append(QString::number(others.size()) + QStringLiteral(" others"));
    return parts.join(QStringLiteral(" · "));
}

qreal DayRow::baseline() const
{
    return titleFont(fields_.style).ascent();
}

QColor DayRow::titleColor() const
{
    // Routine titles take the quiet ink instead of the calendar's colour, and fade less when done
    // because they start out paler in rank.
    if (fields_.style == Style::routine)
        return faded(qColor(fields_.pal.quiet), fields_.done ? 0.7 : 1);
    return faded(qColor(fields_.shape, fields_.pal.isNight), fields_.done ? 0.6 : 1);
}

QColor DayRow::markerColor() const
{
    if (fields_.done)
        return faded(qColor(fields_.pal.quiet), 0.6);
    return qColor(phaseAt(fields_.event->start).accent(fields_.pal));
}

QSize DayRow::sizeHint() const
{
    qreal height = titleFont(fields_.style).height();
    // Has to agree with paintEvent, which sets the detail line the same lineGap below the title.
    if (!meta_.isEmpty())
        height += lineGap + timeStyle().height();
    return {360, int(std::ceil(height))};
}

void DayRow::resizeEvent(QResizeEvent*)
{
    if (!button_)
        return;
    const QSize size = button_->sizeHint();
    const TextStyle& style = TextStyle::system(12, QFont::DemiBold);
    // Puts the button's words on the title's baseline, taking them to be centred in its height.
    // With a baseline of 13, an ascent of 12, a text height of 15 and a button 17 high, top is 13
    // - 12 - 1 = 0.
    const qreal top = baseline() - style.ascent() - (size.height() - style.height()) / 2;
    button_->setGeometry(width() - size.width(), int(std::lround(top)), size.width(), size.height());
}

void DayRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal line = baseline();
    painter.setPen(qColor(fields_.pal.quiet));
    timeStyle().draw(painter, QPointF(0, line), TimeText::full(fields_.event->start));
    painter.setPen(Qt::NoPen);
    painter.setBrush(markerColor());
    // The dot is centred in its column: 44 + 8 + 3 = 55 on a 24-hour clock. Its lower edge sits
    // half a point under the baseline.
    const qreal markerLeft = timeWidth() + gap + (markerColumn - markerSize) / 2;
    painter.drawEllipse(QRectF(markerLeft, line + 0.5 - markerSize, markerSize, markerSize));
    // In a row 320 wide with a button of 70, the text ends at 250 - 8 = 242, which leaves 242 - 72
    // = 170 from the 24-hour inset. The detail line is held to the same room.
    const qreal right = button_ ? button_->x() - minimumSpace : width();
    const qreal room = std::max<qreal>(0, right - titleInset());
    const TextStyle& title = titleFont(fields_.style);
    painter.setPen(titleColor());
    title.draw(painter, QPointF(titleInset(), line), TextFit::elided(title_, title, room, Qt::ElideRight));
    if (meta_.isEmpty())
        return;
    painter.setPen(qColor(fields_.pal.quiet));
    const qreal metaLine = title.height() + lineGap + timeStyle().ascent();
    timeStyle().draw(painter, QPointF(titleInset(), metaLine), TextFit::elided(meta_, timeStyle(), room, Qt::ElideRight));
}

void DayRow::contextMenuEvent(QContextMenuEvent* event)
{
    // Whichever mode the menu asks for, the row answers with the same onOpen, as the mode is
    // dropped here.
    const EventMenu menu{fields_.event, fields_.action, [open = fields_.onOpen](EventDetail::Mode) { open(); },
                         fields_.onAct, false};
    std::unique_ptr<QMenu> popup = menu.make(store_);
    popup->exec(event->globalPos());
}
