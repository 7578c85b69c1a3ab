#include "week/live_week_columns.h"

#include "almanac/month_page.h"
#include "almanac/year_page.h"
#include "base/day_calendar.h"
#include "reading/headline.h"
#include "reading/travel.h"
#include "store/store.h"
#include "ui/plain_scroll.h"
#include "week/layout/week_itinerary.h"
#include "week/layout/week_routine.h"
#include "week/grid_gestures.h"
#include "week/week_model.h"

#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>

namespace {

constexpr int stripDays = 21;

// The calendar's weekdays, whatever the week-start setting.
constexpr int friday = 6;
constexpr int saturday = 7;

} // namespace

LiveWeekColumns::LiveWeekColumns(Store& store, Travel& travel, WeekModel& model, int index, Callbacks callbacks,
                                 QUndoStack* undoStack, QWidget* parent)
    : QWidget(parent)
    , store_(store)
    , travel_(travel)
    , model_(model)
    , index_(index)
    , callbacks_(std::move(callbacks))
{
    for (const auto changed : {&Store::nowChanged, &Store::eventsChanged, &Store::weekCacheChanged,
                               &Store::hiddenChanged, &Store::routineChoicesChanged, &Store::chosenShapesChanged,
                               &Store::calendarInksChanged, &Store::answeredChanged, &Store::almanacsChanged})
        connect(&store_, changed, this, &LiveWeekColumns::scheduleEvaluation);
    connect(&travel_, &Travel::estimatesChanged, this, &LiveWeekColumns::scheduleEvaluation);
    connect(&model_, &WeekModel::changed, this, &LiveWeekColumns::scheduleEvaluation);
    connect(&model_.daySlide(), &DaySlide::reachChanged, this, &LiveWeekColumns::scheduleEvaluation);
    page_ = new WeekPage(pageInputs(), {&store_, &travel_, undoStack}, this);
    connect(this, &LiveWeekColumns::noteAsked, this,
            [this](const QString& text) { page_->gridGestures().moves().show({.text = text}); });
    stack_ = new QStackedLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);
    stack_->addWidget(page_);
    if (model_.mode() == WeekMode::week)
        loadIfNeeded();
    else
        showAlmanac();
}

LiveWeekColumns::~LiveWeekColumns() = default;

bool LiveWeekColumns::isCurrent() const
{
    return index_ == model_.index();
}

Date LiveWeekColumns::start() const
{
    return model_.start(index_);
}

QWidget* LiveWeekColumns::shownPage() const
{
    QWidget* shown = stack_->currentWidget();
    const auto* scroll = qobject_cast<QScrollArea*>(shown);
    return scroll ? scroll->widget() : shown;
}

int LiveWeekColumns::almanacYear() const
{
    if (model_.mode() == WeekMode::year)
        return model_.year(index_);
    return DayCalendar::current().components(model_.month(index_)).year;
}

std::optional<Fold> LiveWeekColumns::foldAt(Date now, const QList<CalEvent>& visible, const Rhythm& rhythm)
{
    const DayCalendar calendar = DayCalendar::current();
    const Date first = WeekModel::weekStart(now);
    const bool more = Headline::hasMore(now, visible);
    const Date end = more ? calendar.startOfDay(now) : calendar.endOfDay(now);
    if (end <= first)
        return std::nullopt;
    const int weekday = calendar.weekday(now);
    const bool wholeWeek = weekday == saturday || (weekday == friday && !more);
    return Fold(wholeWeek ? QStringLiteral("This week") : QStringLiteral("Earlier this week"), visible, first, end,
                rhythm);
}

LiveWeekColumns::Feed LiveWeekColumns::feed() const
{
    const DayCalendar calendar = DayCalendar::current();
    const bool current = isCurrent();
    Feed f;
    f.weekStart = start();
    f.now = store_.now();
    f.zoom = model_.zoom();
    std::optional<QList<CalEvent>> events;
    if (current)
        events = store_.days(calendar.addingDays(f.weekStart, -7), stripDays);
    if (!events)
        events = store_.days(f.weekStart, 7);
    f.events = events.value_or(QList<CalEvent>());
    bool showsFold = calendar.isSameDay(f.weekStart, f.now);
    if (current && model_.held()) {
        f.hours = model_.held()->hours;
        showsFold = model_.held()->fold;
    }
    if (showsFold)
        f.fold = foldAt(f.now, store_.visible(), store_.rhythm());
    f.slide = current ? &model_.daySlide() : nullptr;
    return f;
}

LiveWeekColumns::MoveAnswer LiveWeekColumns::move(CalEvent event, Date start, Date end, bool copy, bool future)
{
    if (copy)
        return store_.duplicate(std::move(event), start, end);
    return callbacks_.move(std::move(event), start, end, future);
}

WeekPage::Inputs LiveWeekColumns::pageInputs()
{
    Feed f = feed();
    WeekPage::Inputs in;
    in.events = std::move(f.events);
    in.weekStart = f.weekStart;
    in.now = f.now;
    in.zoom = f.zoom;
    in.scrollable = true;
    in.shape = [&store = store_](const CalEvent& event) { return store.shape(event->calendarID); };
    in.action = [&store = store_](const CalEvent& event) { return store.action(event); };
    in.onAct = callbacks_.onAct;
    in.onAnswer = [this](const CalEvent& event, const QString& response) { answerTelling(event, response); };
    in.onCreate = callbacks_.onCreate;
    in.onKey = callbacks_.onKey;
    in.onTrip = callbacks_.onTrip;
    in.onMove = [this](CalEvent event, Date start, Date end, bool copy, bool future) {
        return move(std::move(event), start, end, copy, future);
    };
    in.askSeries = callbacks_.askSeries;
    in.moveBlocker = [&store = store_](const CalEvent& event) { return store.moveBlocker(event); };
    const Rhythm& rhythm = store_.rhythm();
    in.rhythm = WeekRoutine::of(rhythm);
    in.fold = std::move(f.fold);
    in.itinerary = WeekItinerary::of(store_.itinerary(), &rhythm);
    in.slide = f.slide;
    in.hours = f.hours;
    return in;
}

QCoro::Task<> LiveWeekColumns::answerTelling(CalEvent event, QString response)
{
    QPointer self(this);
    const std::optional<QString> failure = co_await answer(std::move(event), std::move(response));
    if (self && failure)
        Q_EMIT noteAsked(*failure);
}

QCoro::Task<std::optional<QString>> LiveWeekColumns::answer(CalEvent event, QString response)
{
    const Store::AnswerResult result = co_await store_.answer(std::move(event), std::move(response));
    if (result.kind == Store::AnswerResult::Kind::failed)
        co_return result.message;
    co_return std::nullopt;
}

void LiveWeekColumns::restyle()
{
    scheduleEvaluation();
}

// Every published change asks for one evaluation on a later turn, however many arrive at once.
void LiveWeekColumns::scheduleEvaluation()
{
    if (std::exchange(scheduled_, true))
        return;
    QTimer::singleShot(0, this, [this] {
        scheduled_ = false;
        evaluate();
    });
}

void LiveWeekColumns::loadIfNeeded()
{
    const std::pair key {start(), isCurrent()};
    if (loadedFor_ != key) {
        loadedFor_ = key;
        load(key.first);
    }
}

void LiveWeekColumns::evaluate()
{
    if (model_.mode() == WeekMode::week) {
        loadIfNeeded();
        page_->setInputs(pageInputs());
        stack_->setCurrentWidget(page_);
    } else {
        showAlmanac();
    }
    Q_EMIT evaluated();
}

// The page of the model's mode with the almanac of its year, reading the year once per year.
void LiveWeekColumns::showAlmanac()
{
    const int year = almanacYear();
    if (std::exchange(yearLoadedFor_, year) != year)
        store_.loadYear(year);
    const auto held = store_.almanacs().constFind(year);
    const Almanac& almanac = held == store_.almanacs().cend() ? Almanac::empty() : *held;
    const Date now = store_.now();
    AlmanacPage* shown = nullptr;
    if (model_.mode() == WeekMode::month) {
        if (!month_)
            adopt(month_ = new MonthPage(this));
        month_->setPage(model_.month(index_), almanac, now);
        shown = month_;
    } else {
        if (!year_) {
            adopt(year_ = new YearPage(this));
            year_->setMinimumHeight(YearPage::leastHeight);
        }
        year_->setPage(year, almanac, now);
        shown = year_;
    }
    // Its scroll area, over the viewport that holds it.
    stack_->setCurrentWidget(shown->parentWidget()->parentWidget());
}

// Opening a day rebuilds the host's pages, this one among them: it waits for the click to end.
void LiveWeekColumns::adopt(AlmanacPage* page)
{
    page->onOpen = [&model = model_](Date day) {
        QTimer::singleShot(0, &model, [&model, day] { model.open(day); });
    };
    // In a scroll area of its own: a page that needs more height than the window has (the year's
    // rows on a small or scaled screen) scrolls, where the page's least height would otherwise
    // hold the window taller than the screen.
    QScrollArea* scroll = plainScroll(page);
    // As small as the window makes it, as the page alone was: a scroll area's own least size
    // would hold the window taller.
    scroll->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    stack_->addWidget(scroll);
}

// The page's own week first, then the strip around it while it is the page shown; a load for
// a start the page has left, or for a page that is gone, goes no further. Each week read
// evaluates the page through the store's signal; days already held need no evaluation, which at
// a start would lay the page out a second time for nothing.
QCoro::Task<> LiveWeekColumns::load(Date first)
{
    QPointer self(this);
    loading_ = true;
    const auto left = [&] { return !self || !loadedFor_ || loadedFor_->first != first; };
    co_await store_.loadDays(first, 7);
    if (left())
        co_return;
    if (isCurrent()) {
        const Date before = DayCalendar::current().addingDays(first, -7);
        co_await store_.loadDays(before, stripDays);
        if (left())
            co_return;
    }
    loading_ = false;
}
