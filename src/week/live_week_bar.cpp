/*
 * Keeps the bar in step with the store and the model. Button clicks go to the model or the
 * callbacks, and changes come back as signals that lead to refresh(), which builds a complete set
 * of inputs and hands it to the bar. The bar is therefore not patched piece by piece. day_ holds
 * the last day seen, which lets clockMoved() tell a new day from an ordinary tick.
 */
#include "week/live_week_bar.h"

#include "base/day_calendar.h"
#include "base/formats.h"
#include "reading/headline.h"
#include "store/store.h"
#include "week/week_bar.h"
#include "week/week_model.h"

#include <QVBoxLayout>

LiveWeekBar::LiveWeekBar(Store& store, WeekModel& model, Callbacks callbacks, QWidget* parent)
    : QWidget(parent)
    , store_(store)
    , model_(model)
    , callbacks_(std::move(callbacks))
    , day_(DayCalendar::current().startOfDay(store.now()))
{
    WeekBar::Actions actions;
    actions.onPrev = [this] { model_.back(); };
    actions.onNext = [this] { model_.forward(); };
    actions.onToday = [this] { model_.goToday(); };
    actions.onNew = [this] { callbacks_.onNew(); };
    actions.onShare = [this] { return callbacks_.onShare(); };
    actions.onPanel = [this] { callbacks_.onPanel(); };
    actions.onSettings = [this] { callbacks_.onSettings(); };
    actions.onMode = [this](WeekMode mode) { model_.setMode(mode); };
    actions.onHeadline = [this] { headlineClicked(); };
    bar_ = new WeekBar({}, std::move(actions), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar_);
    setFixedHeight(WeekBar::barHeight);

    connect(&model_, &WeekModel::changed, this, &LiveWeekBar::refresh);
    connect(&store_, &Store::nowChanged, this, &LiveWeekBar::clockMoved);
    for (const auto changed : {&Store::eventsChanged, &Store::changesChanged, &Store::dismissedAtChanged,
                               &Store::hiddenChanged, &Store::routineChoicesChanged})
        connect(&store_, changed, this, &LiveWeekBar::refresh);
    // The bar was built with empty inputs, so it is filled here without waiting for a first
    // signal.
    refresh();
}

void LiveWeekBar::refresh()
{
    WeekBar::Inputs in;
    in.weekStart = model_.start();
    in.now = store_.now();
    in.offset = offset();
    in.iconHidden = callbacks_.glyphHidden();
    in.headline = headline();
    in.mode = model_.mode();
    in.showsModes = true;
    in.heading = heading();
    in.leadingInset = WeekBar::liveInset;
    bar_->setInputs(std::move(in));
}

int LiveWeekBar::offset() const
{
    // Counts days between now and the page's start in week mode, but is the page's index in month
    // and year mode.
    if (model_.mode() == WeekMode::week)
        return WeekModel::days(model_.now(), model_.start());
    return model_.index();
}

std::optional<QString> LiveWeekBar::heading() const
{
    switch (model_.mode()) {
    case WeekMode::week:
        return std::nullopt;
    case WeekMode::month:
        return Formats::current().formatSkeleton(model_.month(model_.index()), QStringLiteral("yMMMM"));
    case WeekMode::year:
        return QString::number(model_.year(model_.index()));
    }
    return std::nullopt;
}

std::optional<QString> LiveWeekBar::headline() const
{
    // Zero here means the week page starts on today; other pages get no headline.
    if (model_.mode() != WeekMode::week || offset() != 0)
        return std::nullopt;
    const QString line =
        Headline::line(store_.now(), store_.visible(), store_.rhythm(), false, &store_.itinerary());
    const QList<Change> open = store_.openChanges();
    if (open.isEmpty())
        return line;
    // The first open change leads and the day's usual line follows after a space; further changes
    // wait their turn.
    return open.first().headline(store_.now()) + QLatin1Char(' ') + line;
}

void LiveWeekBar::headlineClicked()
{
    // Reads the same first open change that headline() puts in front, then dismisses it and opens
    // the page at its start. With none open, a click does nothing.
    const QList<Change> open = store_.openChanges();
    if (open.isEmpty())
        return;
    const Change change = open.first();
    store_.markDismissed(change.id());
    model_.open(change.start);
}

// Only a new day moves today's page; the first look at the clock does not.
void LiveWeekBar::clockMoved()
{
    const Date day = DayCalendar::current().startOfDay(store_.now());
    // An unequal day counts in either direction, so a clock set back rolls too. Storing it first
    // means later ticks of the same day only refresh.
    if (day != day_) {
        day_ = day;
        model_.rollIfNeeded();
    }
    refresh();
}
