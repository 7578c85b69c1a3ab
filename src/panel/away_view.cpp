/*
 * Shows one trip as a card: a heading, then the night events and home groups, or one sentence when
 * there are neither, then a footer. The constructor builds all widgets once from fields_ and takes
 * the palette from fields_.now; no code here rebuilds a row, so a changed set of declined nights
 * needs a new view. The wording functions work from their arguments alone. nightEnd decides how a
 * night row ends, and the footer's note follows the same decision through offersDecline. Clicks
 * and Escape leave through the callbacks in fields_.
 */
#include "panel/away_view.h"

#include "base/day_calendar.h"
#include "base/formats.h"
#include "core/sky.h"
#include "core/time_text.h"
#include "core/titles.h"
#include "reading/travel.h"
#include "sources/system_calendar.h"
#include "ui/colors.h"
#include "ui/fill_button.h"
#include "ui/fitted_label.h"
#include "ui/line_button.h"
#include "ui/pill_button.h"
#include "ui/plain_scroll.h"
#include "ui/settings_label.h"
#include "ui/shapes.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QShortcut>

namespace {

constexpr int sectionGap = 24;
constexpr int partGap = 12;
constexpr int homeTimeWidth = 104;
constexpr int placeWidth = 150;
// The width between the card's two insets, from which homeRow works out the room for a title.
constexpr int listWidth = AwayView::cardWidth - 2 * AwayView::inset;
constexpr qreal cornerRadius = 22;

const TextStyle& quietStyle()
{
    static const TextStyle style = TextStyle::system(12);
    return style;
}

const TextStyle& titleStyle()
{
    static const TextStyle style = TextStyle::system(13);
    return style;
}

// A row's one-point hairline along its bottom edge.
class Ruled final : public QWidget {
public:
    Ruled(QColor hair, QWidget* parent) : QWidget(parent), hair_(hair) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Fills the lowest point of the height: in a row 40 high, from 39 to 40. The layouts
        // inside leave a bottom margin of at least 1, so no label covers the line.
        QPainter(this).fillRect(QRectF(0, height() - 1, width(), 1), hair_);
    }

private:
    QColor hair_;
};

// A home row: the whole rectangle takes the click, as one plain button.
class HomeRow final : public QWidget {
public:
    HomeRow(QColor hair, std::function<void()> open, QWidget* parent)
        : QWidget(parent), hair_(hair), open_(std::move(open))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(QRectF(0, height() - 1, width(), 1), hair_);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Qt sends the release to the widget the press began on even when the pointer has left it,
        // so the rectangle test lets the user drag away to cancel.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            open_();
    }

private:
    QColor hair_;
    std::function<void()> open_;
};

// Every night and home row gets its layout here. The fixed height is what lets listEstimate count
// rows instead of measuring them, and the bottom margin of 1 keeps the hairline free.
QHBoxLayout* rowLayout(QWidget& row)
{
    row.setFixedHeight(AwayView::rowHeight);
    auto* layout = new QHBoxLayout(&row);
    layout->setContentsMargins(0, 0, 0, 1);
    layout->setSpacing(partGap);
    return layout;
}

QString monthDay(Date date, bool fullMonth)
{
    return Formats::current().formatSkeleton(date, fullMonth ? QStringLiteral("MMMMd") : QStringLiteral("MMMd"));
}

} // namespace

// The palette is read from fields_ and not from the argument, which has been moved from by then;
// fields_ must therefore stay declared before pal_.
AwayView::AwayView(Fields fields, QWidget* parent)
    : QWidget(parent)
    , fields_(std::move(fields))
    , pal_(Palette::at(fields_.now))
{
    // Leaves the corners outside the rounded card see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedWidth(cardWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(inset, inset, inset, inset);
    column->setSpacing(0);
    addHeading(*column);
    if (fields_.away.nights.isEmpty() && fields_.away.home.isEmpty()) {
        column->addSpacing(sectionGap);
        column->addWidget(settingsLabel(emptyText(fields_.away, fields_.now), titleStyle(), qColor(pal_.quiet), false, this));
    } else {
        column->addWidget(lists());
    }
    column->addSpacing(sectionGap);
    column->addWidget(footer());
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape works wherever the focus is in the window, not just when this widget has it.
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, [this] { fields_.onClose(); });
}

// A trip that ends today still counts as "Away now". Up to six days ahead the weekday is enough;
// from seven on it would repeat today's own name, so the date is used. On Monday, March 2, a trip
// from March 8 gives "Leaving Sunday" and one from March 9 "Leaving Mar 9" in an English locale.
QString AwayView::leaving(const Away& away, Date now)
{
    const DayCalendar& calendar = DayCalendar::current();
    const Date today = calendar.startOfDay(now);
    if (away.from <= today)
        return away.to < today ? QStringLiteral("Earlier trip") : QStringLiteral("Away now");
    const int days = calendar.daysBetween(today, away.from);
    if (days == 1)
        return QStringLiteral("Leaving tomorrow");
    if (days > 6)
        return QStringLiteral("Leaving ") + monthDay(away.from, false);
    return QStringLiteral("Leaving ") + Formats::current().formatSkeleton(away.from, QStringLiteral("EEEE"));
}

// In an English locale a one-day trip reads "March 3", one within a month "March 3 to 9" and one
// across months "March 30 to April 4". The offset is added only if the itinerary has a place for
// the first day.
QString AwayView::dates(const Away& away, const Itinerary& itinerary)
{
    const DayCalendar& calendar = DayCalendar::current();
    QString line = monthDay(away.from, true);
    if (!calendar.isSameDay(away.from, away.to)) {
        const bool sameMonth = calendar.localDate(away.from).month() == calendar.localDate(away.to).month();
        line += QStringLiteral(" to ")
                + (sameMonth ? Formats::current().formatSkeleton(away.to, QStringLiteral("d")) : monthDay(away.to, true));
    }
    if (const auto place = itinerary.place(away.from))
        line += QStringLiteral(" · ") + itinerary.offsetWords(*place, away.from);
    return line;
}

// Both times are set on the day of `now` just to have something to format, so 7:00 lies before
// 23:00 there; only the clock times matter.
QString AwayView::nightsTitle(Date now)
{
    const DayCalendar& calendar = DayCalendar::current();
    return QStringLiteral("Between ") + TimeText::full(calendar.settingTime(now, 23, 0)) + QStringLiteral(" and ")
           + TimeText::full(calendar.settingTime(now, 7, 0)) + QStringLiteral(" there");
}

// Uses the same test as "Earlier trip" in leaving, so heading and sentence agree: a trip ending
// today isn't over.
QString AwayView::emptyText(const Away& away, Date now)
{
    return away.to < DayCalendar::current().startOfDay(now) ? QStringLiteral("This trip is over.")
                                                            : QStringLiteral("Nothing on your calendar changes for this trip.");
}

// Works from counts alone, so it can be asked before any widget exists. Each list that isn't empty
// adds 48 for its title: three nights and two home groups give 96 plus five row heights.
qreal AwayView::listEstimate(const Away& away)
{
    const qreal titles = (away.nights.isEmpty() ? 0 : 48) + (away.home.isEmpty() ? 0 : 48);
    return titles + qreal(rowHeight) * qreal(away.nights.size() + away.home.size());
}

// The order of the tests is the precedence: a declined night shows as declined even if it is the
// user's own, and their own night never gets a button, whatever its source.
AwayView::NightEnd AwayView::nightEnd(const Away::Night& night, const QSet<QString>& declined)
{
    if (declined.contains(night.id))
        return NightEnd::declined;
    if (night.mine)
        return NightEnd::mine;
    return night.fromSystem() ? NightEnd::answerElsewhere : NightEnd::decline;
}

QString AwayView::declineLabel(const Away::Night& night)
{
    return night.events.size() == 1 ? QStringLiteral("Decline")
                                    : QStringLiteral("Decline all ") + QString::number(night.events.size());
}

// False once each night is declined, the user's own or answered elsewhere, and for a trip without
// nights; the footer then leaves out its note.
bool AwayView::offersDecline(const Away& away, const QSet<QString>& declined)
{
    return std::any_of(away.nights.begin(), away.nights.end(),
                       [&](const Away::Night& night) { return nightEnd(night, declined) == NightEnd::decline; });
}

// The first event stands for the group here and in the other home functions, so a group must hold
// at least one.
QString AwayView::homeWhen(const Away::Home& group)
{
    const Date start = group.events.first()->start;
    return Formats::current().day(start, Formats::DayFields::weekdayDay) + QStringLiteral(", ") + TimeText::full(start);
}

// Three events headed "Standup" give "Standup (3 times)"; a single one gets no count.
QString AwayView::homeTitle(const Away::Home& group)
{
    const QString head = Titles::clean(group.events.first()->title).head;
    const qsizetype n = group.events.size();
    return n >= 2 ? head + QStringLiteral(" (") + QString::number(n) + QStringLiteral(" times)") : head;
}

QString AwayView::homeSpoken(const Away::Home& group)
{
    const QString said = group.events.first().spoken(false, false, std::nullopt);
    const qsizetype n = group.events.size();
    return n == 1 ? said : said + QStringLiteral(", ") + QString::number(n) + QStringLiteral(" times");
}

// A list exactly as high as the limit still goes in without a scroller.
bool AwayView::scrolls() const
{
    return fields_.maxListHeight < listEstimate(fields_.away);
}

void AwayView::addHeading(QVBoxLayout& column)
{
    column.addWidget(settingsLabel(leaving(fields_.away, fields_.now).toUpper(), TextStyle::kicker(), qColor(pal_.quiet), false, this));
    // The column's own spacing is 0, so each gap in the card is added by hand.
    column.addSpacing(4);
    column.addWidget(settingsLabel(fields_.away.placeName(), TextStyle::serif(22), qColor(pal_.ink), false, this));
    column.addSpacing(2);
    column.addWidget(settingsLabel(dates(fields_.away, fields_.itinerary), quietStyle().tabular(), qColor(pal_.quiet), false, this));
}

QWidget* AwayView::lists()
{
    // Made without a parent because its owner depends on the height: the card itself when the list
    // fits, otherwise the scroller.
    auto* content = new QWidget;
    content->setAttribute(Qt::WA_TranslucentBackground);
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    // The gap comes before each title, the first included, so the constructor adds none ahead of
    // the lists.
    const auto section = [&](const QString& title) {
        stack->addSpacing(sectionGap);
        stack->addWidget(sectionTitle(title, content));
    };
    if (!fields_.away.nights.isEmpty()) {
        section(nightsTitle(fields_.now));
        for (const Away::Night& night : fields_.away.nights)
            stack->addWidget(nightRow(night, content));
    }
    if (!fields_.away.home.isEmpty()) {
        section(QStringLiteral("Back home"));
        for (const Away::Home& group : fields_.away.home)
            stack->addWidget(homeRow(group, content));
    }
    if (!scrolls()) {
        content->setParent(this);
        return content;
    }
    QScrollArea* scroll = plainScroll(content, this);
    scroll->setObjectName(QStringLiteral("lists"));
    // The scroller takes the full limit, since it is made only when the estimate exceeds it.
    scroll->setFixedHeight(int(std::lround(fields_.maxListHeight)));
    return scroll;
}

QWidget* AwayView::sectionTitle(const QString& text, QWidget* parent) const
{
    auto* title = new Ruled(qColor(pal_.hair), parent);
    auto* layout = new QVBoxLayout(title);
    // Four points of space under the text and one for the hairline.
    layout->setContentsMargins(0, 0, 0, 4 + 1);
    layout->addWidget(settingsLabel(text.toUpper(), TextStyle::kicker(), qColor(pal_.quiet), false, title));
    return title;
}

QColor AwayView::titleColor(const CalEvent& event) const
{
    return qColor(fields_.shape(event), pal_.isNight);
}

QWidget* AwayView::nightRow(const Away::Night& night, QWidget* parent)
{
    auto* row = new Ruled(qColor(pal_.hair), parent);
    row->setObjectName(QStringLiteral("night ") + night.id);
    QHBoxLayout* layout = rowLayout(*row);
    const NightEnd end = nightEnd(night, fields_.declined);
    QColor color = titleColor(night.events.first());
    // Half strength marks a declined night; the row itself stays in the list.
    color.setAlphaF(end == NightEnd::declined ? 0.5f : 1.0f);
    layout->addWidget(new FittedLabel(night.title, titleStyle(), color, row), 0, Qt::AlignBaseline);
    layout->addWidget(settingsLabel(night.when, quietStyle().tabular(), qColor(pal_.quiet), false, row), 0, Qt::AlignBaseline);
    layout->addStretch(1);
    // These two ends have nothing to press, so the row closes with words and returns before a
    // button is made.
    if (end == NightEnd::declined || end == NightEnd::mine) {
        const QString text = end == NightEnd::declined ? QStringLiteral("Declined") : QStringLiteral("You organize this");
        layout->addWidget(settingsLabel(text, quietStyle(), qColor(pal_.quiet), false, row), 0, Qt::AlignBaseline);
        return row;
    }
    auto* button = new PillButton(TextStyle::system(12), QMarginsF(), row);
    LineButton{qColor(pal_.ink), true, qColor(pal_.hair)}.apply(*button);
    // A copy for the click handler to keep. Opening elsewhere hands over this one event, while
    // declining hands over the whole night with all its events.
    const CalEvent first = night.events.first();
    if (end == NightEnd::answerElsewhere) {
        button->setLabel(SystemCalendar::openTitle);
        connect(button, &QAbstractButton::clicked, this, [this, first] { fields_.onOpenElsewhere(first); });
    } else {
        button->setLabel(declineLabel(night));
        connect(button, &QAbstractButton::clicked, this, [this, night] { fields_.onDecline(night); });
    }
    layout->addWidget(button, 0, Qt::AlignVCenter);
    return row;
}

QWidget* AwayView::homeRow(const Away::Home& group, QWidget* parent)
{
    const CalEvent& first = group.events.first();
    // `first` is a reference, but the capture copies the event, so the row doesn't depend on the
    // group later.
    auto* row = new HomeRow(qColor(pal_.hair), [this, first] { fields_.onOpen(first); }, parent);
    row->setObjectName(QStringLiteral("home ") + group.id());
    // The row is a bare widget made of separate labels, so assistive tools are given one sentence
    // for the whole.
    row->setAccessibleName(homeSpoken(group));
    QHBoxLayout* layout = rowLayout(*row);
    QLabel* when = settingsLabel(homeWhen(group), quietStyle().tabular(), qColor(pal_.quiet), false, row);
    // The same width in each row makes the titles start in one column.
    when->setFixedWidth(homeTimeWidth);
    layout->addWidget(when, 0, Qt::AlignBaseline);
    auto* title = new FittedLabel(homeTitle(group), titleStyle(), titleColor(first), row);
    layout->addWidget(title, 0, Qt::AlignBaseline);
    layout->addStretch(1);
    const std::optional<QString> place = Travel::place(first);
    // The title keeps its room before the place, which is cut first: the row's gaps stand
    // between the time, the title, the flexible space and the place.
    const int titleRoom = listWidth - homeTimeWidth - partGap * (place ? 3 : 1);
    // With a place the room is the list width less 104 and three gaps of 12, without one less 104
    // and a single gap. A short title asks only for its own width; a long one stops at the room,
    // so it can't push the row wider than the card.
    title->setMinimumWidth(std::min(title->sizeHint().width(), titleRoom));
    if (place) {
        // Only the first line of the place is shown: "Hall 2\nNorth Wing" gives "Hall 2".
        auto* where = new FittedLabel(place->section(QLatin1Char('\n'), 0, 0), quietStyle(), qColor(pal_.quiet), row);
        where->setMaximumWidth(placeWidth);
        where->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        layout->addWidget(where, 0, Qt::AlignBaseline);
    }
    return row;
}

QWidget* AwayView::footer()
{
    auto* footer = new QWidget(this);
    auto* layout = new QHBoxLayout(footer);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(partGap);
    // The button's fill and ink both come from the sky's phase at `now`, so they match each other
    // and don't follow the clock afterwards.
    const Sky::Phase phase = Sky::phase(Sky::minuteOfDay(fields_.now), Sky::sunTimes(fields_.now));
    auto* done = new PillButton(TextStyle::system(13, QFont::DemiBold), QMarginsF(), footer);
    FillButton{qColor(phase), false, inkOn(phase)}.apply(*done);
    done->setLabel(QStringLiteral("Done"));
    // Done and Escape report through separate callbacks, so the owner can tell them apart.
    connect(done, &QAbstractButton::clicked, this, [this] { fields_.onDone(); });
    layout->addWidget(done, 0, Qt::AlignVCenter);
    layout->addStretch(1);
    if (offersDecline(fields_.away, fields_.declined))
        layout->addWidget(settingsLabel(QStringLiteral("Declining sends the organizer a reply for each one."), quietStyle(),
                                        qColor(pal_.quiet), false, footer), 0, Qt::AlignVCenter);
    return footer;
}

void AwayView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The one-point pen is centred on the path, so the half-point inset keeps the whole outline
    // inside the widget: the left edge at 0.5 is drawn from 0 to 1.
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath shape = Shapes::continuousRect(card, cornerRadius);
    // Filled before the outline is drawn, or the paper would cover the inner half of the hairline.
    painter.fillPath(shape, qColor(pal_.paper));
    painter.setPen(QPen(qColor(pal_.hair), 1));
    painter.drawPath(shape);
}
