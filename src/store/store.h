#pragma once

#include "almanac/almanac.h"
#include "base/date.h"
#include "base/day_calendar.h"
#include "core/cal_event.h"
#include "core/cal_info.h"
#include "core/calendar_shape.h"
#include "core/sky.h"
#include "reading/away.h"
#include "reading/itinerary.h"
#include "reading/next_action.h"
#include "reading/panel_notice.h"
#include "reading/rhythm.h"
#include "reading/travel.h"
#include "sources/store_sources.h"
#include "store/background.h"
#include "store/change.h"
#include "store/change_watch.h"
#include "store/events_cache.h"
#include "store/held_pages.h"
#include "store/merge.h"
#include "store/refresh_cycle.h"
#include "store/seen.h"
#include "store/widget_writer.h"
#include "widget/shared/widget_snapshot.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class Defaults;
class GoogleSession;
class Travel;

// The one calendar store: every view reads the events, calendars and flags it publishes, and
// every request for fresh data goes through `refresh()`. It lives on the GUI thread; each
// published field has a change signal that is emitted on every assignment, equal or not.
class Store final : public QObject {
    Q_OBJECT
public:
    using Clock = std::function<Date()>;
    using EventList = QList<CalEvent>;

    // The events cache "events.json".
    using DiskShape = EventsCache::Shape;
    // The change file "changes.json": the watch index, the open reports, the index's window end.
    using Watch = ChangeWatch::File;
    // What a vanished meeting's own source says of it.
    using Verdict = ChangeWatch::Verdict;

    // One read of a window from every source.
    struct Fetched {
        EventList events;
        QList<CalInfo> calendars;
        QSet<QString> readCalendars;
        QSet<QString> failedCalendars;
        QSet<QString> failedAccounts;
        QSet<QString> expiredAccounts;
    };

    // When the first pass reads the calendar folder: as it begins, or `ahead`, from the moment
    // the store is made, so the read runs while the rest of the program starts.
    enum class FirstRead { onFirstPass, ahead };

    // Reads the saved settings, the change file and the events cache; arms nothing. `travel` is
    // the estimator the store keeps up to date after every tick and pass.
    Store(StoreSources& sources, Defaults& defaults, Travel& travel, Clock clock = &Date::now,
          QObject* parent = nullptr, FirstRead firstRead = FirstRead::onFirstPass);
    ~Store() override;
    // The one store of the process, over the desktop's calendars, the Google accounts in the
    // Secret Service, the standard settings and the shared travel estimator; made on first use
    // and never released.
    static Store& shared();
    // Begins reading the shared store's files on workers, for it to take when it is made: called
    // as the process starts, so the reads overlap Qt's and the display's start.
    static void readFilesAhead();

    // Arms the minute tick, the 90-second refresh, the system calendar's change watch and the
    // wake watch, and starts the first refresh; returns at once. Called once, by the launch.
    void start();
    // The coalescing entry of every refresh: returns once a pass that began after the call has
    // finished. Passes never overlap; requests made during a pass share one more pass.
    QCoro::Task<> refresh();
    // A refresh 0.6 s after the last of a burst of calls.
    void refreshSoon();
    // Moves the clock to now; a new day empties `joined` and `putOff` and refreshes. Then the
    // travel estimates follow the new clock.
    void advance();
    // Back from sleep: rearms the tick, moves the clock and refreshes.
    void woke();
    // The first moment after `now` whose second is 0, plus 0.05 s.
    [[nodiscard]] static Date nextTick(Date now);

    // The refresh window: local midnight 8 days before today to local midnight 22 days after.
    [[nodiscard]] Date windowStart() const;
    [[nodiscard]] Date windowEnd() const;

    // Every source's events and calendars in a window; never fails, a failing source is
    // recorded in the result and logged.
    QCoro::Task<Fetched> fetch(Date from, Date to);
    // The short name of a failure for log lines: "sign-in expired", "http 403", "network -1009",
    // else "error".
    static QString kind(const std::exception_ptr& error);

    // One copy per meeting (title and start minute), the copy that carries the most, in merge
    // order. Hidden calendars' events stay; their copies lose to any other.
    static EventList merge(EventList events, const QSet<QString>& hidden);
    static bool mergeOrder(const CalEvent& a, const CalEvent& b);
    static bool multiDayOrder(const CalEvent& a, const CalEvent& b);
    // The dismissals younger than `maxAge` seconds at `now`.
    static QHash<QString, Date> keepDismissals(const QHash<QString, Date>& dismissals, Date now,
                                               double maxAge);
    // Whether an event shows outside hidden calendars and declined invitations; the answers given
    // here do not count.
    [[nodiscard]] static bool isShown(const CalEvent& event, const QSet<QString>& hidden);

    // Queries, recomputed on every call but the visible events, kept until what they depend on
    // changes.
    [[nodiscard]] const EventList& visible() const;
    [[nodiscard]] EventList day(Date date) const;
    [[nodiscard]] EventList allDay(Date date) const;
    [[nodiscard]] EventList upcoming(Date now) const;
    [[nodiscard]] std::optional<EventList> week(Date start) const;
    [[nodiscard]] std::optional<CalEvent> tomorrowFirst() const;
    [[nodiscard]] bool nothingConnected() const;
    [[nodiscard]] QHash<QString, int> eventCounts() const;
    [[nodiscard]] CalendarShape shape(const QString& calendarID) const;
    // Calls that began 300 to 900 s before `now` and still run, by start.
    [[nodiscard]] EventList startedCalls(Date now) const;
    // The routine of every stored event and the itinerary of the visible and held ones; each is
    // built once and kept until its inputs change.
    [[nodiscard]] const Rhythm& rhythm() const;
    [[nodiscard]] const Itinerary& itinerary() const;

    // The visible timed events from an hour before `at` to a week after its day began, as the
    // widget shows them.
    [[nodiscard]] QList<WidgetSnapshot::Item> widgetItems(Date at) const;
    // Writes the widget snapshot, unless what it shows is unchanged and the last write is an
    // hour old or less.
    void writeWidget();
    // Hands the snapshot to the store's writer without waiting for it.
    void queueWidget();

    // Reads a week outside the refresh window into `weekCache`. A read that is cancelled, or
    // overtaken by a later read of the same week, stores nothing.
    QCoro::Task<> readWeek(Date start, std::shared_ptr<const bool> cancelled = {});
    // Reads every held week again, one after another, in a task of its own.
    void reloadHeldWeeks();

    // Days and years outside the refresh window, for the week window's pages.
    // The visible events of `count` days from `from`, by start then id; none while a week they
    // touch is not loaded.
    [[nodiscard]] std::optional<EventList> days(Date from, int count) const;
    // Reads the weeks those days touch that are not loaded yet, one after another.
    QCoro::Task<> loadDays(Date from, int count);
    // The visible events of every held week, week after week.
    [[nodiscard]] EventList heldWeeks() const;
    // Reads a year and stores its almanac, keeping at most three years. A year already being
    // read is not read twice: the second request returns at once.
    QCoro::Task<> readYear(int year, std::shared_ptr<const bool> cancelled = {});
    // Reads the year unless its almanac is held.
    QCoro::Task<> loadYear(int year);
    // Reads every held year again 20 s after the last of a burst of calls.
    void scheduleYearReload();

    // A new request client for the stored Google account whose address is the event's
    // `account`, the first of equal ones; none for an event without one or an unknown address.
    [[nodiscard]] std::shared_ptr<StoreSources::GoogleAccount> googleSession(const CalEvent& event);

    // Remembers an event the user is about to move or delete, so the change watch does not
    // report it back for 600 s.
    void own(const CalEvent& event);
    // Stores now as the notice's dismissal; past 300 dismissals, drops those 30 days old.
    void markDismissed(const QString& noticeID);

    // Edits. A failed write is reported at once, with nothing changed but the own-edit record
    // of a move or deletion; a write that succeeded is followed by one refresh and a re-read of
    // the held weeks. Messages are sentences for the user.
    //
    // Adds to the first Google account's primary calendar, else to the system calendar; throws
    // a DescribedError ("Connect a calendar first." when there is neither).
    QCoro::Task<> add(QString title, Date start, Date end, std::optional<QString> location);
    // Moves or retitles; `future` moves every later occurrence of a series too.
    QCoro::Task<std::optional<QString>> update(CalEvent event, QString title, Date start, Date end,
                                               bool tellGuests, bool future);
    QCoro::Task<std::optional<QString>> remove(CalEvent event, bool future);
    QCoro::Task<std::optional<QString>> duplicate(CalEvent event, Date start, Date end);
    // What an answer came to: sent to Google, handed to the desktop's calendar program (the
    // message says so; it is no failure), or failed with a sentence to show.
    struct AnswerResult {
        enum class Kind { sent, handedOff, failed };
        Kind kind = Kind::sent;
        QString message;
        bool operator==(const AnswerResult&) const = default;
    };
    QCoro::Task<AnswerResult> answer(CalEvent event, QString response);
    // Opens the event's call and remembers it as joined today; nothing without a call link.
    void join(const CalEvent& event);
    [[nodiscard]] bool canEdit(const CalEvent& event);
    // Why the event cannot be moved from here, or nothing.
    [[nodiscard]] std::optional<QString> moveBlocker(const CalEvent& event);
    // Shows the event where it lives: its calendar's folder, its web page, else every calendar.
    void openElsewhere(const CalEvent& event);
    // The sentence a failed write shows: a Kelvoy error's own, else one fixed sentence, so no
    // raw text of a lower layer reaches the user.
    static QString sentence(const std::exception_ptr& error);

    // Calendar choices.
    void setRoutine(const CalEvent& event, std::optional<bool> choice);
    void setShape(const QString& calendarID, CalendarShape shape);
    void hideCalendar(const QString& calendarID);

    // Panel notices: accounts to sign in again, the trip around today, open changes.
    [[nodiscard]] QList<PanelNotice> notices() const;
    [[nodiscard]] QList<Change> openChanges() const;
    // The trip around today, worked out once a day.
    [[nodiscard]] std::optional<Away> away() const;
    static QString tripLabel(const Away& trip, Date now);
    [[nodiscard]] EventList visibleEverywhere() const;
    [[nodiscard]] bool isDismissed(const QString& noticeID) const;

    // What the event's main button does now.
    [[nodiscard]] NextAction action(const CalEvent& event) const;

    // Published state.
    [[nodiscard]] Date now() const { return now_; }
    [[nodiscard]] const EventList& events() const { return events_; }
    [[nodiscard]] const QList<Change>& changes() const { return changes_; }
    [[nodiscard]] const QSet<QString>& needsSignIn() const { return needsSignIn_; }
    [[nodiscard]] const QHash<QString, bool>& routineChoices() const { return routineChoices_; }
    [[nodiscard]] const QHash<QString, Date>& dismissedAt() const { return dismissedAt_; }
    [[nodiscard]] const QList<CalInfo>& calendars() const { return calendars_; }
    [[nodiscard]] const QStringList& googleAccounts() const { return googleAccounts_; }
    [[nodiscard]] bool systemAccess() const { return systemAccess_; }
    [[nodiscard]] bool hasRead() const { return hasRead_; }
    [[nodiscard]] const QSet<QString>& joined() const { return joined_; }
    [[nodiscard]] const QSet<QString>& putOff() const { return putOff_; }
    [[nodiscard]] const QHash<QString, QString>& answered() const { return answered_; }
    [[nodiscard]] const QSet<QString>& hidden() const { return hidden_; }
    [[nodiscard]] const QMap<Date, EventList>& weekCache() const { return pages_.weeks(); }
    [[nodiscard]] const QHash<QString, int>& chosenShapes() const { return chosenShapes_; }
    [[nodiscard]] const QHash<QString, int>& calendarInks() const { return calendarInks_; }
    [[nodiscard]] const QMap<int, Almanac>& almanacs() const { return pages_.almanacs(); }
    [[nodiscard]] const QSet<int>& readingYears() const { return pages_.readingYears(); }

    void setNeedsSignIn(const QSet<QString>& addresses);
    void setRoutineChoices(const QHash<QString, bool>& choices);
    void setDismissedAt(const QHash<QString, Date>& dismissals);
    void setSystemAccess(bool access);
    void setJoined(const QSet<QString>& ids);
    void setPutOff(const QSet<QString>& keys);
    void setAnswered(const QHash<QString, QString>& answers);
    void setHidden(const QSet<QString>& calendarIDs);
    void setAlmanacs(const QMap<int, Almanac>& almanacs);

    // Counters of the refresh cycle, for the cycle's own checks.
    [[nodiscard]] bool refreshing() const { return cycle_.refreshing(); }
    [[nodiscard]] int passesStarted() const { return cycle_.passesStarted(); }
    [[nodiscard]] int passesDone() const { return cycle_.passesDone(); }

    // "events.json" and "changes.json" in the application's own folder.
    static QString diskPath();
    static QString watchPath();

Q_SIGNALS:
    void nowChanged();
    void eventsChanged();
    void changesChanged();
    void needsSignInChanged();
    void routineChoicesChanged();
    void dismissedAtChanged();
    void calendarsChanged();
    void googleAccountsChanged();
    void systemAccessChanged();
    void hasReadChanged();
    void joinedChanged();
    void putOffChanged();
    void answeredChanged();
    void hiddenChanged();
    void weekCacheChanged();
    void chosenShapesChanged();
    void calendarInksChanged();
    void almanacsChanged();

private:
    // Whether `from` to `end` lies in the refresh window.
    [[nodiscard]] bool inWindow(Date from, Date end) const;
    // Whether week `start` shows without a read: it lies in the refresh window or is held.
    [[nodiscard]] bool holdsWeek(Date start) const;
    // The visible events of `count` days from `from`, made afresh.
    [[nodiscard]] std::optional<EventList> daysAnew(Date from, int count, const DayCalendar& calendar) const;
    // Calls `take` with each event week `start` shows, without copying them out; false while the
    // week is not held.
    bool eachOfWeek(Date start, const std::function<void(const CalEvent&)>& take) const;
    // What a pass counted in its merged events: the events per calendar and the day's visible
    // timed events. The next pass reuses them when it took the same merge again (which holds
    // the hidden calendars it was made under), the day's count only for the same day in the
    // same zone under the same answers.
    struct Tally {
        std::shared_ptr<const Merge::Made> made;
        QHash<QString, int> counts;
        Date day;
        QByteArray zone;
        QHash<QString, QString> answered;
        qsizetype today = 0;
    };
    // What a pass works out away from the store's thread from copies of its state: the merged
    // events, whether and where they differ from the published ones, the change watch's look
    // and, for new events, their routine.
    struct PassWork {
        EventList merged;
        bool changed = false;
        QSet<QString> changedIDs;
        std::optional<ChangeWatch::Look> look;
        Rhythm rhythm;
        Tally tally;
    };
    // What the widget snapshot is made of, copied so that it can be made off the store's thread.
    struct WidgetInputs {
        EventList events;
        QSet<QString> hidden;
        QHash<QString, QString> answered;
        QHash<QString, int> chosenShapes;
        QHash<QString, int> inks;
        Rhythm routine;
        Travel::Departures departures;
        DayCalendar calendar;
        Date at;
        Date written;
        std::optional<Sky::Coordinate> place;
        [[nodiscard]] bool isVisible(const CalEvent& event) const;
        // Whether a snapshot made of `other` shows what one made of these shows; only the time
        // written may differ.
        [[nodiscard]] bool shows(const WidgetInputs& other) const;
        [[nodiscard]] QList<WidgetSnapshot::Item> items() const;
        [[nodiscard]] WidgetSnapshot snapshot() const;
    };
    [[nodiscard]] WidgetInputs widgetInputs(Date at) const;
    static bool isVisible(const CalEvent& event, const QSet<QString>& hidden, const QHash<QString, QString>& answered);
    static CalendarShape shape(const QString& calendarID, const QHash<QString, int>& chosen,
                               const QHash<QString, int>& inks);
    static QHash<QString, int> eventCounts(const EventList& events);
    static Tally tallied(const Tally& last, std::shared_ptr<const Merge::Made> made, Date date,
                         const DayCalendar& calendar, QHash<QString, QString> answered);
    static EventList day(const EventList& events, Date date, const DayCalendar& calendar,
                         const std::function<bool(const CalEvent&)>& visible);
    static EventList allDay(const EventList& events, Date date, const DayCalendar& calendar,
                            const std::function<bool(const CalEvent&)>& visible);
    void readSettings();
    // Shows the events and calendars of the events cache, when it could be read, with the routine
    // of its events, worked out where it was read.
    void useDisk(const std::optional<DiskShape>& disk, const Rhythm& routine);
    void saveDisk();
    // The change file and the events cache, read side by side; with `takeAhead`, the reads
    // `readFilesAhead` began, when it was called.
    void readFiles(bool takeAhead);
    // Publishes the events with their routine, when it was worked out off the store's thread,
    // so that no view works it out again on the store's.
    void setEvents(const EventList& events, std::optional<Rhythm> routine = std::nullopt);
    void setChanges(const QList<Change>& changes);
    void setCalendars(const QList<CalInfo>& calendars);
    void setGoogleAccounts(const QStringList& addresses);
    void setWeek(Date start, const EventList& events);
    void handOutPens();
    void handOutPens(const QHash<QString, int>& counts);
    [[nodiscard]] bool isVisible(const CalEvent& event) const;
    [[nodiscard]] Date weekOf(Date date) const;
    void readHeldYears();

    void wireTimers();
    void scheduleTick();
    // Brings the travel estimates up to date for the next twelve hours' events.
    void refreshTravel();
    QCoro::Task<> refreshOnce();
    void readAhead();
    QCoro::Task<StoreSources::SystemRead> readSystem(Date from, Date to);
    QCoro::Task<> readGoogle(StoreSources::GoogleAccount& account, Date from, Date to, Fetched& into);
    // The events and calendars that failed sources showed before, which a read keeps.
    static EventList keptEvents(const EventList& before, const Fetched& fetched);
    // What a pass's merge and look are worked out from: copies of the store's state, taken on
    // its thread.
    struct PassInputs {
        QSet<QString> hidden;
        EventList before;
        Tally last;
        QHash<QString, QString> answered;
        ChangeWatch::Last watched;
        quint64 watchRevision = 0;
        QHash<QString, bool> choices;
        bool holdsReports = false;
        Date end;
        Date now;
        Date today;
        DayCalendar calendar;
    };
    [[nodiscard]] PassInputs passInputs(Date end) const;
    // Whether work done from `inputs` is the work a pass would do from the store's state now.
    [[nodiscard]] bool stillHolds(const PassInputs& inputs, Date end) const;
    static PassWork work(EventList events, QSet<QString> calendars, PassInputs inputs);
    QCoro::Task<PassWork> sort(EventList events, QSet<QString> calendars, Date end);
    // The work of the first pass, begun as soon as the read ahead is done, so that it does not
    // wait for the windows being made meanwhile. Once the store is made.
    void sortAhead();
    QCoro::Task<> notice(ChangeWatch::Look look);
    QCoro::Task<Verdict> confirm(Seen seen);
    std::shared_ptr<StoreSources::GoogleAccount> googleAccount(const QString& address);

    // Edits.
    QCoro::Task<> finishEdit();

    StoreSources& sources_;
    Defaults& defaults_;
    Travel& travel_;
    Clock clock_;

    Date now_;
    EventList events_;
    // The last pass's merge and counts, which the next one reuses when it reads the same events.
    Tally lastPass_;
    mutable std::optional<Rhythm> rhythmCache_;
    mutable std::optional<Itinerary> itineraryCache_;
    mutable std::optional<EventList> visibleCache_;
    // The answers of `days` given since what they show last changed, each shared with the views
    // that asked: the week window asks again at every change it follows, the minute's too, and a
    // copy of thousands of events each time was most of its work. They hold for one refresh
    // window in one zone.
    struct KeptDays {
        Date window;
        QByteArray zone;
        QHash<std::pair<Date, int>, EventList> answers;
    };
    mutable KeptDays keptDays_;
    QList<Change> changes_;
    ChangeWatch watch_;
    QSet<QString> needsSignIn_;
    QHash<QString, bool> routineChoices_;
    QHash<QString, Date> dismissedAt_;
    QList<CalInfo> calendars_;
    QStringList googleAccounts_;
    bool systemAccess_ = false;
    bool hasRead_ = false;
    QSet<QString> joined_;
    QSet<QString> putOff_;
    QHash<QString, QString> answered_;
    QSet<QString> hidden_;
    QHash<QString, int> chosenShapes_;
    QHash<QString, int> calendarInks_;
    HeldPages pages_;
    // The trip of one day (its start), once worked out.
    mutable std::optional<std::pair<Date, std::optional<Away>>> awayCache_;
    RefreshCycle cycle_;
    // Touched only by the store's writer, but for the widget writer's `dueAgain`.
    EventsCache cache_;
    ChangeWatch::Saver watchSaver_;
    WidgetWriter widgetWriter_;
    // The last snapshot made and what it was made of.
    std::optional<std::pair<WidgetInputs, WidgetSnapshot>> widgetMade_;
    // What the last snapshot handed to the writer was made of; the store's thread only.
    std::optional<WidgetInputs> widgetQueued_;
    // The calendar folder's read begun ahead for the first pass, while nothing it read has changed.
    struct ReadAhead {
        Date from;
        Date to;
        Background::Begun<StoreSources::SystemRead> read;
        // The first pass's work on what the read found, with what it was worked out from.
        std::optional<std::pair<PassInputs, Background::Begun<PassWork>>> sorted;
    };
    std::optional<ReadAhead> readAhead_;
    // The work done ahead for the pass whose read took the read ahead, until that pass takes it.
    std::optional<std::pair<PassInputs, PassWork>> sortedAhead_;
    // Declared last, so it is gone, and every job with it, before what the jobs use.
    Background background_;
};
