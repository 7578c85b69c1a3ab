/*
 * Works out how long the trip from the last known position to each event's place takes, and from
 * that when to leave. A refresh picks the events that are due, marks each as in flight and starts
 * a coroutine that finds the place, asks for a route and files the outcome under the event's id,
 * as an estimate or a failure. The reading methods look only at those tables, the settings and the
 * permission, so they start no look-up. Nothing is looked up until the position is authorised and
 * leave-by times are on.
 */
#include "reading/travel.h"

#include "base/defaults.h"
#include "core/physical_place.h"
#include "core/prefs.h"
#include "core/sky.h"
#include "platform/desktop/desktop_opener.h"
#include "platform/location/location.h"
#include "reading/plain_text.h"

#include <QPointer>
#include <QUrlQuery>

#include <cmath>

namespace {

const QString travelModeKey = QStringLiteral("travelMode");

MapsService::Mode mapsMode(Travel::Mode mode)
{
    switch (mode.value()) {
    case Travel::Mode::drive: return MapsService::Mode::drive;
    case Travel::Mode::transit: return MapsService::Mode::transit;
    case Travel::Mode::walk: return MapsService::Mode::walk;
    }
    return MapsService::Mode::drive;
}

// Splitting with empty parts skipped can leave no piece at all, as for a lone comma, and first()
// needs a non-empty list, so the whole text stands in.
QString firstPiece(const QStringList& pieces, const QString& whole)
{
    return pieces.isEmpty() ? whole : pieces.first();
}

} // namespace

// --- Mode ---------------------------------------------------------------------------------

const QList<Travel::Mode>& Travel::Mode::allCases()
{
    // fromRaw searches this list, so a mode left out of it could not be read back from the
    // settings.
    static const QList<Mode> cases{drive, transit, walk};
    return cases;
}

std::optional<Travel::Mode> Travel::Mode::fromRaw(const QString& raw)
{
    for (const Mode mode : allCases())
        if (mode.rawValue() == raw)
            return mode;
    return std::nullopt;
}

Travel::Mode Travel::Mode::current(const Defaults& defaults)
{
    return fromRaw(defaults.string(travelModeKey).value_or(QString())).value_or(drive);
}

// The stored setting is matched against these words, so renaming one would turn earlier choices of
// it into drive.
QString Travel::Mode::rawValue() const
{
    switch (value_) {
    case drive: return QStringLiteral("drive");
    case transit: return QStringLiteral("transit");
    case walk: return QStringLiteral("walk");
    }
    return {};
}

QString Travel::Mode::words(int minutes) const
{
    QString time;
    // Whole hours drop the minutes: 120 gives "2 hr", while 95 splits into 95 / 60 = 1 and 95 % 60
    // = 35.
    if (minutes < 60)
        time = QString::number(minutes) + QStringLiteral(" min");
    else if (minutes % 60 == 0)
        time = QString::number(minutes / 60) + QStringLiteral(" hr");
    else
        time = QStringLiteral("%1 hr %2 min").arg(minutes / 60).arg(minutes % 60);
    switch (value_) {
    case drive: return time + QStringLiteral(" drive");
    case transit: return time + QStringLiteral(" by transit");
    case walk: return time + QStringLiteral(" walk");
    }
    return time;
}

// --- Static rules -------------------------------------------------------------------------

QString Travel::shortPlace(const QString& place)
{
    const QString line = firstPiece(PlainText::lines(place, Qt::SkipEmptyParts), place);
    return PlainText::trimBlanks(firstPiece(line.split(u',', Qt::SkipEmptyParts), line));
}

QUrl Travel::directionsLink(const QString& place, Mode mode)
{
    // OpenStreetMap's directions page, routed by the same open routers the estimates use.
    QUrl link(QStringLiteral("https://www.openstreetmap.org/directions"));
    QUrlQuery items;
    items.addQueryItem(QStringLiteral("to"), place);
    // Transit names no engine and leaves that choice to the page.
    if (mode == Mode::drive)
        items.addQueryItem(QStringLiteral("engine"), QStringLiteral("fossgis_osrm_car"));
    else if (mode == Mode::walk)
        items.addQueryItem(QStringLiteral("engine"), QStringLiteral("fossgis_osrm_foot"));
    link.setQuery(items);
    return link.isValid() ? link : QUrl();
}

void Travel::openDirections(const QString& place, Mode mode)
{
    if (const QUrl link = directionsLink(place, mode); !link.isEmpty())
        DesktopOpener::openLink(link);
}

// --- The estimator ------------------------------------------------------------------------

Travel::Travel(Location& location, MapsService& maps, Defaults& defaults,
               std::function<Date()> clock, QObject* parent)
    : QObject(parent), location_(location), maps_(maps), defaults_(defaults), clock_(std::move(clock))
{
    connect(&location_, &Location::statusChanged, this, [this] { authorise(); });
    connect(&location_, &Location::fixed, this, [](const QGeoCoordinate& coordinate) {
        Sky::setCoordinate(Sky::Coordinate{coordinate.latitude(), coordinate.longitude()});
    });
    // A permission already granted at start need not bring a status change, so the first check is
    // made by hand.
    authorise();
    // The desktop's service keeps no answer between runs: asking once is how it is found out.
    if (location_.status() == Location::Status::notDetermined)
        location_.requestFix();
}

Travel& Travel::shared()
{
    // Made on first use and not deleted, so it is not torn down among other static objects at
    // exit.
    static Travel* instance
        = new Travel(Location::shared(), MapsService::shared(), Defaults::standard());
    return *instance;
}

void Travel::authorise()
{
    const bool allowed = location_.authorized();
    if (allowed != authorized_) {
        authorized_ = allowed;
        Q_EMIT authorizedChanged();
    }
    if (!allowed)
        return;
    location_.requestFix();
    // Notes when a fix was asked for, not when one arrived; refresh spaces its own requests from
    // this moment.
    lastFix_ = clock_();
    if (const auto fix = location_.lastFix())
        Sky::setCoordinate(Sky::Coordinate{fix->latitude(), fix->longitude()});
}

std::optional<QString> Travel::place(const CalEvent& event)
{
    return PhysicalPlace::of(event);
}

bool Travel::isDue(const CalEvent& event, Date now, Mode mode) const
{
    // Only events still to come and less than eight hours off qualify. At 09:00 an event at 16:59
    // is due, but one at 17:00 is exactly 28800 seconds away and must wait; trip calls that one
    // notYet by the same limit.
    if (!(event->start > now && event->start - now < lookAhead))
        return false;
    // A fresh estimate blocks a new look-up only if it was made for the present mode, so one made
    // for another mode is due again at once.
    if (const auto known = estimates_.constFind(event->id); known != estimates_.cend())
        if (known->mode == mode && now - known->computed < resultLife)
            return false;
    // A success clears failed_ but leaves the time in failedAt_, so the time counts only while
    // failed_ still has the id.
    if (failed_.contains(event->id))
        if (const auto at = failedAt_.constFind(event->id); at != failedAt_.cend() && now - *at < retryAfter)
            return false;
    return !inFlight_.contains(event->id);
}

bool Travel::looksUp() const
{
    return authorized_ && Prefs::leaveBy(defaults_);
}

void Travel::refresh(const QList<CalEvent>& events, Date now)
{
    if (!looksUp())
        return;
    // Measured on the real clock, not on the caller's now. lastFix_ starts in the distant past, so
    // the time since it is not mistaken for a recent request.
    if (clock_() - lastFix_ > fixEvery) {
        location_.requestFix();
        lastFix_ = clock_();
    }
    const Mode mode = Mode::current(defaults_);
    for (const CalEvent& event : events) {
        const auto where = place(event);
        if (!where || !isDue(event, now, mode))
            continue;
        // Marked before the call because a coroutine may run to its end without suspending, and
        // its removal of the id must come after this insertion.
        inFlight_.insert(event->id);
        lookUp(event->id, *where, mode);
    }
}

void Travel::modeChanged(const QList<CalEvent>& events, Date now)
{
    // Estimates belong to one mode, and a failure under the old mode may succeed under the new, so
    // both go and refresh need not wait out retryAfter.
    estimates_.clear();
    failed_.clear();
    failedAt_.clear();
    Q_EMIT estimatesChanged();
    Q_EMIT failedChanged();
    refresh(events, now);
}

QCoro::Task<> Travel::lookUp(QString id, QString where, Mode mode)
{
    // The object can be destroyed while the look-up is suspended. The guard is tested after the
    // wait, before any member is touched; the id and place are held by value for the same reason.
    QPointer<Travel> self(this);
    Failure failure{Trip::of(Trip::Kind::noRoute)};
    const std::optional<Estimate> result = co_await estimateTo(where, mode, failure);
    if (!self)
        co_return;
    if (result) {
        estimates_.insert(id, *result);
        const bool hadFailure = failed_.remove(id) > 0;
        Q_EMIT estimatesChanged();
        if (hadFailure)
            Q_EMIT failedChanged();
    } else {
        failed_.insert(id, failure.trip);
        failedAt_.insert(id, clock_());
        // trip reads estimates before failures, so an old estimate left here would hide the new
        // failure.
        const bool hadEstimate = estimates_.remove(id) > 0;
        Q_EMIT failedChanged();
        if (hadEstimate)
            Q_EMIT estimatesChanged();
    }
    // Removed after the signals, so a refresh called directly from one of their slots does not
    // start this event again.
    inFlight_.remove(id);
}

QCoro::Task<std::optional<Travel::Estimate>> Travel::estimateTo(QString where, Mode mode, Failure& failure)
{
    QPointer<Travel> self(this);
    std::optional<MapsService::Place> item;
    // Found places are kept by their text, so later events at the same place skip the search. A
    // search without a result is not kept and is asked again on the next try.
    if (const auto cached = found_.constFind(where); cached != found_.cend()) {
        item = *cached;
    } else {
        std::optional<QGeoCoordinate> near;
        if (const auto sky = Sky::coordinate())
            near = QGeoCoordinate(sky->latitude, sky->longitude);
        item = co_await maps_.search(where, near);
        if (!self)
            co_return std::nullopt;
        if (item)
            found_.insert(where, *item);
    }
    if (!item) {
        failure.trip = Trip::of(Trip::Kind::notFound);
        co_return std::nullopt;
    }
    // Read after the search, so a fix that arrived during that wait is used.
    const auto from = location_.lastFix();
    if (from && from->distanceTo(item->coordinate) < hereMetres)
        co_return Estimate{0, clock_(), mode, true};
    // Without a fix there is nowhere to route from.
    if (!from) {
        failure.trip = Trip::of(Trip::Kind::noRoute);
        co_return std::nullopt;
    }
    const auto seconds = co_await maps_.travelSeconds(*from, item->coordinate, mapsMode(mode));
    if (!self)
        co_return std::nullopt;
    if (!seconds) {
        failure.trip = Trip::of(Trip::Kind::noRoute);
        co_return std::nullopt;
    }
    // A route takes at least one minute: 20 seconds rounds down to 0 and is raised to 1, which
    // leaves 0 for being there already.
    const int minutes = std::max(1, int(std::lround(*seconds / 60)));
    co_return Estimate{minutes, clock_(), mode, false};
}

// The order of the tests is the order of precedence: reasons that rule out any look-up come first,
// then results, and only an event with neither is notYet or working.
Travel::Trip Travel::trip(const CalEvent& event, Date now) const
{
    if (!place(event))
        return Trip::of(Trip::Kind::noPlace);
    if (!Prefs::leaveBy(defaults_))
        return Trip::of(Trip::Kind::off);
    if (!authorized_)
        return Trip::of(Trip::Kind::locationOff);
    if (const auto known = estimates_.constFind(event->id); known != estimates_.cend())
        return known->here ? Trip::of(Trip::Kind::here) : Trip::known(known->minutes, known->mode);
    if (const auto failure = failed_.constFind(event->id); failure != failed_.cend())
        return *failure;
    return event->start - now >= lookAhead ? Trip::of(Trip::Kind::notYet) : Trip::of(Trip::Kind::working);
}

std::optional<Travel::Estimate> Travel::estimate(const CalEvent& event) const
{
    if (const auto known = estimates_.constFind(event->id); known != estimates_.cend())
        return *known;
    return std::nullopt;
}

std::optional<Date> Travel::leaveBy(const CalEvent& event) const
{
    return departures().of(event);
}

Travel::Departures Travel::departures() const
{
    // With leave-by times off, early stays empty, and Departures::of then gives no time even for
    // events with an estimate.
    if (!Prefs::leaveBy(defaults_))
        return {};
    return {estimates_, Prefs::arriveEarly(defaults_)};
}

std::optional<Date> Travel::Departures::of(const CalEvent& event) const
{
    if (!early)
        return std::nullopt;
    const auto known = estimates.constFind(event->id);
    if (known == estimates.cend() || known->here)
        return std::nullopt;
    // Dates count in seconds, hence the 60. For a 15:00 start, a 22 minute trip and 10 minutes
    // early, 32 * 60 = 1920 seconds are taken off, giving 14:28.
    return event->start - double(known->minutes + *early) * 60;
}
