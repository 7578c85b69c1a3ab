// One refresh pass: read the window from every source, keep what failed sources showed, merge,
// watch for changes, publish, save, log one summary line, and bring the travel estimates and the
// widget snapshot up to date.
#include "store/store.h"

#include "base/log.h"
#include "core/join_engine.h"
#include "core/source_id.h"
#include "reading/travel.h"
#include "sources/google_errors.h"
#include "store/merge.h"


namespace {

// What names a Google account in calendars, failures and kept events alike: its address, or
// "Google" for tokens that carry none.
QString accountLabel(const std::optional<QString>& address)
{
    return address && !address->isEmpty() ? *address : QStringLiteral("Google");
}

// The calendar folder's read of a window, for a worker.
std::function<StoreSources::SystemRead()> systemRead(const StoreSources& sources, Date from, Date to)
{
    return [sources = &sources, from, to] { return sources->readSystem(from, to); };
}

template <typename T>
const StoreSources::Failure* failureOf(const StoreSources::Answer<T>& answer)
{
    return std::get_if<StoreSources::Failure>(&answer);
}

} // namespace

QCoro::Task<Store::Fetched> Store::fetch(Date from, Date to)
{
    Fetched fetched;
    StoreSources::SystemRead system = co_await readSystem(from, to);
    for (const StoreSources::SystemCalendarEntry& calendar : system.calendars) {
        const QString id = SourceId::make(CalEvent::Source::system, calendar.id);
        fetched.calendars.append({id, calendar.title, calendar.sourceTitle, CalEvent::Source::system,
                                  CalendarShape::dot});
        fetched.readCalendars.insert(id);
    }
    fetched.events = std::move(system.events);
    const auto accounts = sources_.googleAccounts();
    // Work done ahead saw the calendar folder's events alone.
    if (!accounts.isEmpty())
        sortedAhead_.reset();
    for (const auto& account : accounts)
        co_await readGoogle(*account, from, to, fetched);
    co_return fetched;
}

void Store::sortAhead()
{
    // With Google accounts the pass merges their events too, so work on the folder's alone would
    // only be done twice.
    if (!readAhead_ || !googleAccounts_.isEmpty())
        return;
    PassInputs inputs = passInputs(readAhead_->to);
    std::function<PassWork(const StoreSources::SystemRead&)> job = [inputs](const StoreSources::SystemRead& read) {
        QSet<QString> calendars;
        for (const StoreSources::SystemCalendarEntry& calendar : read.calendars)
            calendars.insert(SourceId::make(CalEvent::Source::system, calendar.id));
        return work(read.events, std::move(calendars), inputs);
    };
    readAhead_->sorted.emplace(std::move(inputs), background_.after(readAhead_->read, std::move(job)));
}

void Store::readAhead()
{
    const Date from = windowStart();
    const Date to = windowEnd();
    readAhead_ = ReadAhead{from, to, background_.begin(systemRead(sources_, from, to)), std::nullopt};
    // A change met before the first pass takes the read makes that pass read afresh.
    connect(&sources_, &StoreSources::systemChanged, this, [this] { readAhead_.reset(); },
            Qt::SingleShotConnection);
}

QCoro::Task<StoreSources::SystemRead> Store::readSystem(Date from, Date to)
{
    if (std::optional<ReadAhead> ahead = std::exchange(readAhead_, std::nullopt);
        ahead && ahead->from == from && ahead->to == to) {
        // The work ahead reads what the read found: it is done before the read is taken away.
        if (ahead->sorted) {
            PassWork work = co_await background_.take(this, std::move(ahead->sorted->second));
            sortedAhead_.emplace(std::move(ahead->sorted->first), std::move(work));
        }
        co_return co_await background_.take(this, std::move(ahead->read));
    }
    std::function<StoreSources::SystemRead()> read = systemRead(sources_, from, to);
    co_return co_await background_.run(this, std::move(read));
}

QCoro::Task<> Store::readGoogle(StoreSources::GoogleAccount& account, Date from, Date to, Fetched& into)
{
    const QString label = accountLabel(account.email());
    if (needsSignIn_.contains(label)) {
        into.failedAccounts.insert(label);
        co_return;
    }
    const auto list = co_await account.calendars();
    if (const auto* failure = failureOf(list)) {
        into.failedAccounts.insert(label);
        if (failure->signInExpired)
            into.expiredAccounts.insert(label);
        Log::write(QStringLiteral("google calendar list: ") + failure->kind);
        co_return;
    }
    for (const StoreSources::GoogleCalendarEntry& calendar : std::get<0>(list)) {
        const QString id = SourceId::make(CalEvent::Source::google, calendar.id);
        // Listed before its events are asked for, so a calendar that fails still shows.
        into.calendars.append({id, calendar.name, label, CalEvent::Source::google, CalendarShape::dot});
        const auto events = co_await account.events(calendar.id, from, to);
        if (const auto* failure = failureOf(events)) {
            into.failedCalendars.insert(id);
            if (failure->signInExpired) {
                into.expiredAccounts.insert(label);
                into.failedAccounts.insert(label);
                co_return;
            }
            Log::write(QStringLiteral("google events: ") + failure->kind);
            continue;
        }
        into.events += std::get<0>(events);
        into.readCalendars.insert(id);
    }
}

QString Store::kind(const std::exception_ptr& error)
{
    return GoogleErrors::kind(error);
}

Store::EventList Store::keptEvents(const EventList& before, const Fetched& fetched)
{
    EventList kept;
    if (fetched.failedCalendars.isEmpty() && fetched.failedAccounts.isEmpty())
        return kept;
    for (const CalEvent& event : before) {
        if (fetched.failedCalendars.contains(event->calendarID)
            || (event->source == CalEvent::Source::google
                && fetched.failedAccounts.contains(accountLabel(event->account))))
            kept.append(event);
    }
    return kept;
}

QCoro::Task<> Store::refreshOnce()
{
    if (const bool access = sources_.systemFullAccess(); access != systemAccess_)
        setSystemAccess(access);
    if (const QStringList emails = sources_.googleEmails(); emails != googleAccounts_)
        setGoogleAccounts(emails);
    const Date end = windowEnd();
    Fetched fetched = co_await fetch(windowStart(), end);

    EventList events = std::move(fetched.events);
    const EventList kept = keptEvents(events_, fetched);
    events += kept;
    QList<CalInfo> calendars = fetched.calendars;
    QSet<QString> fetchedIDs;
    for (const CalInfo& calendar : fetched.calendars)
        fetchedIDs.insert(calendar.id);
    for (const CalInfo& calendar : std::as_const(calendars_)) {
        if (calendar.source == CalEvent::Source::google && fetched.failedAccounts.contains(calendar.account)
            && !fetchedIDs.contains(calendar.id))
            calendars.append(calendar);
    }
    if (!needsSignIn_.contains(fetched.expiredAccounts))
        setNeedsSignIn(needsSignIn_ | fetched.expiredAccounts);

    std::optional<std::pair<PassInputs, PassWork>> ahead = std::exchange(sortedAhead_, std::nullopt);
    PassWork work;
    if (ahead && kept.isEmpty() && stillHolds(ahead->first, end))
        work = std::move(ahead->second);
    else
        work = co_await sort(std::move(events), fetched.readCalendars, end);
    lastPass_ = work.tally;
    const EventList& merged = work.merged;
    if (work.look)
        co_await notice(std::move(*work.look));
    const bool calendarsChanged = calendars != calendars_;
    if (work.changed) {
        JoinEngine::forget(work.changedIDs);
        setEvents(merged, std::move(work.rhythm));
        reloadHeldWeeks();
        scheduleYearReload();
    }
    if (calendarsChanged)
        setCalendars(calendars);
    // Saved once both are set, so the next start begins with this pass's calendars too.
    if (work.changed || calendarsChanged)
        saveDisk();
    handOutPens(work.tally.counts);

    const qsizetype unanswered = fetched.failedCalendars.size() + fetched.failedAccounts.size();
    QString line = QStringLiteral("refresh: apple=%1 google=%2 calendars=%3 events=%4 today=%5")
                       .arg(systemAccess_ ? "true" : "false")
                       .arg(googleAccounts_.size())
                       .arg(calendars.size())
                       .arg(merged.size())
                       .arg(work.tally.today);
    if (unanswered > 0)
        line += QStringLiteral(" unanswered=%1").arg(unanswered);
    Log::write(line);

    refreshTravel();
    queueWidget();
    // The pass ends once its files are down, so the next one finds them as this one left them.
    co_await background_.written(this);
    if (!hasRead_) {
        hasRead_ = true;
        Q_EMIT hasReadChanged();
    }
}

Store::PassInputs Store::passInputs(Date end) const
{
    const Date now = clock_();
    return {hidden_, events_, lastPass_, answered_, watch_.last(now), watch_.revision(), routineChoices_,
            !changes_.isEmpty(), end, now, now_, DayCalendar::current()};
}

bool Store::stillHolds(const PassInputs& inputs, Date end) const
{
    // The published events are compared by identity: the store replaces the list when they change.
    return inputs.before.isSharedWith(events_) && inputs.last.made == lastPass_.made && inputs.end == end
        && inputs.today == now_ && inputs.watchRevision == watch_.revision()
        && inputs.holdsReports == !changes_.isEmpty() && inputs.hidden == hidden_ && inputs.answered == answered_
        && inputs.choices == routineChoices_ && inputs.calendar.zone() == DayCalendar::current().zone();
}

Store::PassWork Store::work(EventList events, QSet<QString> calendars, PassInputs inputs)
{
    PassWork work;
    std::shared_ptr<const Merge::Made> made = Merge::again(inputs.last.made, std::move(events), inputs.hidden);
    work.changed = !Merge::equal(made->merged, inputs.before);
    // A pass reads every event afresh: equal events, but a second copy of each, which goes
    // here. The surfaces show the published ones and hold copies of them, so keeping the pass's
    // copy would keep both until they all took it. Where a few events changed, the rest keep
    // their published copies all the same.
    if (work.changed) {
        Merge::Shared shared = Merge::sharing(std::move(made), inputs.before);
        made = std::move(shared.made);
        work.changedIDs = std::move(shared.changedIDs);
    } else {
        made = Merge::holding(std::move(made), inputs.before);
    }
    work.merged = made->merged;
    if (work.changed || inputs.watched.seen.isEmpty())
        work.look = ChangeWatch::look(inputs.watched, work.merged, std::move(calendars), inputs.end, inputs.now,
                                      inputs.holdsReports);
    if (work.changed)
        work.rhythm = Rhythm(work.merged, std::move(inputs.choices));
    work.tally = tallied(inputs.last, std::move(made), inputs.today, inputs.calendar, std::move(inputs.answered));
    return work;
}

QCoro::Task<Store::PassWork> Store::sort(EventList events, QSet<QString> calendars, Date end)
{
    std::function<PassWork()> job = [events = std::move(events), calendars = std::move(calendars),
                                     inputs = passInputs(end)]() mutable {
        return work(std::move(events), std::move(calendars), std::move(inputs));
    };
    co_return co_await background_.run(this, std::move(job));
}

Store::Tally Store::tallied(const Tally& last, std::shared_ptr<const Merge::Made> made, Date date,
                           const DayCalendar& calendar, QHash<QString, QString> answered)
{
    Tally tally{std::move(made), {}, calendar.startOfDay(date), calendar.zone().id(), std::move(answered)};
    const bool sameEvents = tally.made == last.made;
    tally.counts = sameEvents ? last.counts : eventCounts(tally.made->merged);
    if (sameEvents && tally.day == last.day && tally.zone == last.zone && tally.answered == last.answered) {
        tally.today = last.today;
        return tally;
    }
    tally.today = day(tally.made->merged, date, calendar, [&tally](const CalEvent& event) {
                      return isVisible(event, tally.made->hidden, tally.answered);
                  }).size();
    return tally;
}
