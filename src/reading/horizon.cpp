#include "reading/horizon.h"

#include "base/day_calendar.h"
#include "base/formats.h"
#include "core/join_engine.h"
#include "core/time_text.h"
#include "core/titles.h"
#include "reading/day_model.h"
#include "reading/plain_text.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

constexpr qsizetype pastShown = 2;
constexpr qsizetype laterShown = 9;
constexpr qsizetype namesShown = 3;

QString head(const CalEvent& event)
{
    return Titles::clean(event->title).head;
}

int minutesUntil(Date when, Date now)
{
    return int(std::ceil((when - now) / 60));
}

bool inProgress(const CalEvent& event, Date now)
{
    return !event->isAllDay && event->start <= now && now < event->end;
}

const CalEvent* endsFirst(const QList<const CalEvent*>& events)
{
    const CalEvent* best = nullptr;
    for (const CalEvent* event : events)
        if (!best || (*event)->end < (*best)->end)
            best = event;
    return best;
}

Horizon::Gap gapBefore(int minutes, bool routineBetween, double y)
{
    if (minutes <= 0)
        return {QStringLiteral("Now"), QString(), QStringLiteral("starting"), y};
    if (minutes < 30)
        return {QString::number(minutes), QStringLiteral("min"), QStringLiteral("until it starts"), y};
    const QString sub = routineBetween ? QStringLiteral("until the next event") : QString();
    if (minutes < 60)
        return {QString::number(minutes), routineBetween ? QStringLiteral("min") : QStringLiteral("min free"), sub, y};
    const int hours = minutes / 60;
    const int rest = minutes % 60;
    const QString number = rest == 0 ? QString::number(hours) + u'h'
                                     : QString::number(hours) + QStringLiteral("h ") + QString::asprintf("%02d", rest);
    return {number, routineBetween ? QString() : QStringLiteral("free"), sub, y};
}

std::optional<QString> nextLine(const CalEvent& event)
{
    if (const auto note = Horizon::firstLine(event->notes)) {
        const QString lowered = note->toLower();
        if (!lowered.startsWith(head(event).toLower()) && !lowered.startsWith(event->title.toLower()))
            return note;
    }
    const QList<CalEvent::Person> others = event.others();
    if (others.size() < 2)
        return std::nullopt;
    QStringList names;
    for (qsizetype i = 0; i < std::min(namesShown, others.size()); ++i)
        names.append(others[i].first());
    QString line = QStringLiteral("With ") + names.join(QStringLiteral(", "));
    if (others.size() > namesShown)
        line += QStringLiteral(" and %1 more").arg(others.size() - namesShown);
    return line;
}

bool isNoise(const QString& line)
{
    static const QStringList noiseWords{QStringLiteral("http"),  QStringLiteral("join"), QStringLiteral("meeting id"),
                                        QStringLiteral("passcode"), QStringLiteral("dial"), QStringLiteral("zoom"),
                                        QStringLiteral("teams"), QStringLiteral("─"),    QStringLiteral("---")};
    if (line.size() < 8 || line.size() > 90)
        return true;
    qsizetype letters = 0;
    qsizetype characters = 0;
    for (const char32_t c : line.toUcs4()) {
        ++characters;
        if (QChar::isLetter(c))
            ++letters;
    }
    if (letters < 4 || letters * 2 < characters)
        return true;
    const QString lowered = line.toLower();
    if (std::any_of(noiseWords.cbegin(), noiseWords.cend(), [&lowered](const QString& word) { return lowered.contains(word); }))
        return true;
    return line.startsWith(u'+') || lowered.contains(QLatin1String("do not edit"));
}

} // namespace

Horizon::Horizon(const DayModel& day)
{
    const Date now = day.now;
    const Rhythm* rhythm = day.rhythm ? &*day.rhythm : nullptr;
    const auto isGround = [rhythm](const CalEvent& event) { return rhythm && rhythm->isGround(event); };

    // Finished events: the two that ended last, earlier first.
    QList<CalEvent> finished = day.done();
    std::stable_sort(finished.begin(), finished.end(), [](const CalEvent& a, const CalEvent& b) { return a->end > b->end; });
    QList<CalEvent> shown = finished.first(std::min(pastShown, finished.size()));
    std::stable_sort(shown.begin(), shown.end(), [](const CalEvent& a, const CalEvent& b) { return a->start < b->start; });
    moreDone = int(std::max<qsizetype>(0, finished.size() - pastShown));
    double y = finished.size() > pastShown ? 20 : 8;
    for (const CalEvent& event : shown) {
        past.append({event, y});
        y += 20;
    }

    nowY = y + 8;
    y = nowY + 12;

    std::optional<CalEvent> running;
    if (rhythm) {
        QList<const CalEvent*> candidates;
        for (const CalEvent& event : day.today)
            if (inProgress(event, now) && !isGround(event))
                candidates.append(&event);
        if (const CalEvent* first = endsFirst(candidates))
            running = *first;
    } else {
        running = day.current();
    }
    if (running) {
        current = Band{*running, y};
        y += 68;
    }

    const QList<CalEvent> upcoming = day.upcoming();
    QList<CalEvent> real;
    for (const CalEvent& event : upcoming)
        if (!isGround(event))
            real.append(event);
    const CalEvent* first = real.isEmpty() ? nullptr : &real.first();

    if (rhythm) {
        std::optional<QString> text;
        if (!running) {
            QList<const CalEvent*> blocks;
            for (const CalEvent& event : day.today)
                if (inProgress(event, now) && isGround(event))
                    blocks.append(&event);
            if (const CalEvent* block = endsFirst(blocks))
                text = head(*block) + QStringLiteral(" until ") + TimeText::full((*block)->end);
        }
        if (!text) {
            const Date before = first ? (*first)->start : Date::distantFuture();
            const auto block = std::find_if(upcoming.cbegin(), upcoming.cend(),
                                            [&](const CalEvent& event) { return isGround(event) && event->start < before; });
            if (block != upcoming.cend())
                text = head(*block) + QStringLiteral(" at ") + TimeText::full((*block)->start);
        }
        if (text) {
            routine = Routine{*text, y};
            y += 24;
        }
    }

    if (first) {
        const NextAction action = day.action ? day.action(*first) : NextAction();
        if (!running) {
            if (const auto* leave = action.as<NextAction::Leave>()) {
                const int minutes = minutesUntil(leave->by, now);
                gap = minutes <= 0 || leave->late
                    ? Gap{QStringLiteral("Leave"), QString(), QStringLiteral("now"), y}
                    : Gap{QString::number(minutes), QStringLiteral("min"), QStringLiteral("until you leave"), y};
            } else {
                const bool routineBetween = rhythm && std::any_of(day.today.cbegin(), day.today.cend(), [&](const CalEvent& event) {
                    return isGround(event) && event->end > now && event->start < (*first)->start;
                });
                gap = gapBefore(minutesUntil((*first)->start, now), routineBetween, y);
            }
            y += 52;
        }
        const auto line = nextLine(*first);
        next = Next{*first, y, running ? QStringLiteral("After this") : QStringLiteral("Next"), line};
        y += (line ? 80 : 56) + (action.is<NextAction::Answer>() ? 36 : 0) + 16;

        QList<CalEvent> candidates;
        for (const CalEvent& event : upcoming)
            if (event->id != (*first)->id && !(isGround(event) && event->start < (*first)->start))
                candidates.append(event);
        for (qsizetype i = 0; i < std::min(laterShown, candidates.size()); ++i) {
            later.append({candidates[i], y});
            y += 28;
        }
        more = int(std::max<qsizetype>(0, candidates.size() - laterShown));
        if (more > 0)
            y += 24;
    } else {
        const std::optional<CalEvent> following = rhythm ? nextReal(day) : day.tomorrowFirst;
        if (following) {
            if (!running) {
                gap = Gap{QStringLiteral("Free"), QString(), QStringLiteral("rest of today"), y};
                y += 52;
            }
            next = Next{*following, y, dayName((*following)->start, now), std::nullopt};
            y += 72;
        } else if (!running) {
            gap = Gap{QStringLiteral("Free"), QString(), QStringLiteral("no upcoming events"), y};
            y += 56;
        }
    }
    height = y + 8;
}

std::optional<CalEvent> Horizon::nextReal(const DayModel& day)
{
    if (!day.rhythm)
        return day.tomorrowFirst;
    const DayCalendar calendar = DayCalendar::current();
    const Date tomorrow = calendar.addingDays(day.now, 1);
    for (const CalEvent& event : day.ahead)
        if (calendar.isSameDay(event->start, tomorrow) && !day.rhythm->isGround(event))
            return event;
    for (const CalEvent& event : day.ahead)
        if (!day.rhythm->isUsual(event))
            return event;
    return day.tomorrowFirst;
}

std::optional<QString> Horizon::firstLine(const std::optional<QString>& notes)
{
    if (!notes)
        return std::nullopt;
    for (const QString& raw : PlainText::lines(JoinEngine::stripHTML(*notes))) {
        const QString line = PlainText::trimBlanks(raw);
        if (!isNoise(line))
            return line;
    }
    return std::nullopt;
}

QString Horizon::dayName(Date date, Date now)
{
    const DayCalendar calendar = DayCalendar::current();
    if (calendar.isSameDay(date, calendar.addingDays(now, 1)))
        return QStringLiteral("Tomorrow");
    return Formats::current().format(date, QStringLiteral("EEEE"));
}
