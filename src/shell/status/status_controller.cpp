/*
 * Turns the day's events and the time into what the tray shows. update() is the way in: words()
 * picks the text and the call that is starting, key() condenses the look into a string, and the
 * logo and text are set again when that string differs from lastKey_. updateJoin() then makes,
 * keeps or drops the second item, whose click hands the stored call to onJoin_. The static
 * functions take their input as arguments and touch no members.
 */
#include "shell/status/status_controller.h"

#include "base/day_calendar.h"
#include "core/join_engine.h"
#include "core/time_text.h"
#include "core/titles.h"
#include "reading/headline.h"
#include "reading/rhythm.h"
#include "ui/colors.h"
#include "ui/logo_mark.h"
#include "ui/text_style.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace {

// The pill's call shows from a minute before its start until five minutes after.
constexpr double pillBefore = 60;
constexpr double pillAfter = 300;
// The leave text shows from a quarter of an hour before the leave-by time.
constexpr double leaveLead = 900;
// In minutes, while the limits around it are in seconds: the time left of a running event shows
// from here down, unless the setting is "always".
constexpr int leftLimit = 10;
constexpr double nextLimit = 3600;
constexpr int shortLength = 14;
constexpr int friday = 6;

// Rounds up, so 61 seconds are 2 minutes and the count reaches 0 only when the time has come;
// later it goes negative.
int minutesUp(double seconds)
{
    return int(std::ceil(seconds / 60));
}

bool isCall(const CalEvent& event)
{
    const auto link = JoinEngine::link(event);
    return link && link->isCall;
}

// Tray hosts scale the image to their own icon size, so it is drawn at twice the point size
// at least, and at the screen's scale where that is higher.
qreal imageScale()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return std::max<qreal>(2, screen ? screen->devicePixelRatio() : 1);
}

Sky::Phase phaseAt(Date date)
{
    return Sky::phase(Sky::minuteOfDay(date), Sky::sunTimes(date));
}

QImage blank(QSizeF points, qreal scale)
{
    // 18 × 16 points at scale 2 make 36 × 32 pixels, and the device pixel ratio lets callers go on
    // drawing in points. The fill is needed because a new QImage holds uninitialised memory.
    QImage image((points * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    return image;
}

} // namespace

// Members are set up in the header's order, so makeItem_ is ready when item_ is made through it;
// the parameter has been moved from by then. The factory must return an item, as it is used at
// once.
StatusController::StatusController(std::function<void()> onClick, std::function<void(const CalEvent&)> onJoin,
                                   MakeItem makeItem, QObject* parent)
    : QObject(parent)
    , makeItem_(std::move(makeItem))
    , menu_(std::make_unique<QMenu>())
    , item_(makeItem_(QStringLiteral("kelvoy")))
    , onClick_(std::move(onClick))
    , onJoin_(std::move(onJoin))
{
    // Gives the item a picture before the first update(). That update redraws in any case:
    // lastKey_ is still empty, and a key has at least its bars.
    item_->setImage(logo(Date::now(), imageScale()));
    item_->setToolTip(QStringLiteral("Kelvoy"));
    item_->setMenu(menu_.get());
    connect(item_.get(), &StatusItem::clicked, this, [this] { onClick_(); });
}

StatusController::~StatusController() = default;

StatusController::Words StatusController::words(const QList<CalEvent>& today, Date now, const QString& words,
                                                const Rhythm* rhythm, const QSet<QString>& joined,
                                                const std::function<std::optional<Date>(const CalEvent&)>& leaveBy)
{
    const bool always = words == QStringLiteral("always");
    const auto ground = [rhythm](const CalEvent& event) { return rhythm && rhythm->isGround(event); };

    Words result;
    const CalEvent* leaving = nullptr;
    std::optional<Date> leaveAt;
    // Finds the starting call and the event to leave for, the first of each in list order. The
    // loop goes on after `leaving` is found, since a starting call may still follow.
    for (const CalEvent& event : today) {
        // The time first: a busy day has a couple of hundred events, and finding a link is not cheap.
        if (!result.starting && event->start - pillBefore <= now && now < event->start + pillAfter
            && !joined.contains(event->id) && isCall(event))
            result.starting = event;
        if (leaving)
            continue;
        // For an event at 10:00 with a leave-by time of 9:30, this holds from 9:15 until 10:00:
        // "Leave 15m" at first, "Leave now" from 9:30 on.
        if (const auto at = leaveBy ? leaveBy(event) : std::nullopt; at && *at - leaveLead <= now && now < event->start) {
            leaving = &event;
            leaveAt = at;
        }
    }
    const CalEvent* current = nullptr;
    const CalEvent* next = nullptr;
    for (const CalEvent& event : today) {
        // Of several running events the one that ends first wins. `next` is the first later event
        // in the list, so `today` has to be in order of start for it to be the nearest.
        const bool mayBeCurrent = !event->isAllDay && event->start <= now && now < event->end
            && (!current || event->end < (*current)->end);
        const bool mayBeNext = !next && event->start > now;
        if ((!mayBeCurrent && !mayBeNext) || ground(event))
            continue;
        if (mayBeCurrent)
            current = &event;
        if (mayBeNext)
            next = &event;
    }

    const auto titled = [&](const CalEvent& event, const QString& text) {
        return always ? shortTitle(event) + QLatin1Char(' ') + text : text;
    };
    // The first case that applies decides. A running event with 40 minutes left gives no text
    // under "hour", yet still keeps the next event's countdown from showing.
    if (result.starting) {
        result.text = always ? shortTitle(*result.starting) : QString();
    } else if (leaving) {
        const int m = minutesUp(*leaveAt - now);
        result.bold = m <= 0;
        result.text = m <= 0 ? QStringLiteral("Leave now") : QStringLiteral("Leave %1m").arg(m);
    } else if (current) {
        const int m = std::max(1, minutesUp((*current)->end - now));
        if (m <= leftLimit || always)
            result.text = titled(*current, TimeText::minutes(m).replace(QStringLiteral(" min"), QStringLiteral("m")) + QStringLiteral(" left"));
    } else if (next && (*next)->start - now <= nextLimit) {
        result.text = titled(*next, QStringLiteral("%1m").arg(minutesUp((*next)->start - now)));
    } else if (next && always) {
        result.text = shortTitle(*next) + QLatin1Char(' ') + TimeText::full((*next)->start);
    }
    // Only the text goes: `starting` stays, so the Join pill appears even under "never".
    if (words == QStringLiteral("never"))
        result.text.clear();
    return result;
}

QString StatusController::key(Date now, const Words& words)
{
    // The starting call is not part of the key, because updateJoin makes its own comparison by
    // event id.
    return QString::number(Sky::stripeIndex(now)) + QLatin1Char('|') + words.text + QLatin1Char('|')
        + (words.bold ? QStringLiteral("true") : QStringLiteral("false"));
}

QString StatusController::shortTitle(const CalEvent& event)
{
    const QString head = Titles::clean(event->title).head;
    // Characters as the user sees them: an emoji or an accented letter counts once.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, head);
    QList<qsizetype> cuts;
    for (qsizetype at = finder.toNextBoundary(); at != -1; at = finder.toNextBoundary())
        cuts.append(at);
    if (cuts.size() <= shortLength)
        return head;
    // cuts[n] is where character n + 1 ends, so cuts[12] ends the 13th. A title of 15 characters
    // becomes 13 and "…", while one of 14 is returned whole above.
    return head.left(cuts[shortLength - 2]) + QStringLiteral("\u2026");
}

QString StatusController::toolTip(Date now, const QList<CalEvent>& visible, const Rhythm& rhythm, const Itinerary* itinerary)
{
    const bool closing = DayCalendar::current().weekday(now) == friday && Headline::hasMore(now, visible);
    return Headline::line(now, visible, rhythm, closing, itinerary);
}

QImage StatusController::logo(Date now, qreal scale)
{
    QImage image = blank(QSizeF(18, 16), scale);
    QPainter painter(&image);
    LogoMark::paint(painter, QRectF(1.5, 1.5, 15, 13), LogoMark::stripe(now));
    return image;
}

QImage StatusController::pill(const QString& text, const Sky::Phase& color, qreal scale)
{
    const TextStyle style = TextStyle::system(12, QFont::DemiBold);
    // Leaves 11 points on either side of the text, which is drawn from x = 11. A text 23.4 points
    // wide gives 24 + 22 = 46.
    const QSizeF size(std::ceil(style.width(text)) + 22, 19);
    QImage image = blank(size, scale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath capsule;
    capsule.addRoundedRect(QRectF(QPointF(), size).adjusted(0.5, 0.5, -0.5, -0.5), 9.5, 9.5);
    painter.fillPath(capsule, qColor(color));
    painter.setPen(inkOn(color));
    // Centres the line and lifts it by half a point; adding the ascent below turns its top into
    // the baseline.
    const qreal top = (size.height() - style.height()) / 2 - 0.5;
    style.draw(painter, QPointF(11, top + style.ascent()), text);
    return image;
}

QImage StatusController::joinMark(const Sky::Phase& color, qreal scale)
{
    constexpr qreal side = 18;
    QImage image = blank(QSizeF(side, side), scale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(qColor(color));
    painter.drawEllipse(QRectF(0, 0, side, side));
    QPainterPath camera;
    camera.addRoundedRect(QRectF(3.5, 5.5, 8, 7), 1.5, 1.5);
    camera.addPolygon(QPolygonF{QPointF(12, 8), QPointF(15, 6), QPointF(15, 12), QPointF(12, 10)});
    camera.closeSubpath();
    painter.fillPath(camera, inkOn(color));
    return image;
}

void StatusController::update(const State& state)
{
    const Words now = words(state.today, state.now, state.menuWords, state.rhythm, state.joined, state.leaveBy);
    const QString drawn = key(state.now, now);
    if (drawn != lastKey_) {
        lastKey_ = drawn;
        item_->setImage(logo(state.now, imageScale()));
        item_->setTitle(now.text, now.bold);
    }
    item_->setToolTip(state.toolTip);
    updateJoin(now.starting);
}

void StatusController::updateJoin(const std::optional<CalEvent>& starting)
{
    if (!starting) {
        joinItem_.reset();
        joinEvent_.reset();
        return;
    }
    // The same call keeps its item, so the pill is not taken down and put up again at each update.
    if (joinItem_ && joinEvent_ && (*joinEvent_)->id == (*starting)->id)
        return;
    // The old item goes first, since the new one uses the same id; assignment alone would have
    // both exist for a moment.
    joinItem_.reset();
    joinItem_ = makeItem_(QStringLiteral("kelvoy-join"));
    // The colour comes from the call's start, not from the present time, so it does not depend on
    // when the pill is made.
    const Sky::Phase phase = phaseAt((*starting)->start);
    joinItem_->setImage(joinItem_->squeezesImages() ? joinMark(phase, imageScale())
                                                    : pill(QStringLiteral("Join"), phase, imageScale()));
    QString tip = QStringLiteral("Join ") + Titles::clean((*starting)->title).head;
    if (const auto link = JoinEngine::link(*starting))
        tip += QStringLiteral(" on ") + link->service;
    joinItem_->setToolTip(tip);
    connect(joinItem_.get(), &StatusItem::clicked, this, &StatusController::joinClicked);
    joinEvent_ = starting;
}

void StatusController::joinClicked()
{
    if (joinEvent_)
        onJoin_(*joinEvent_);
}
