// What the today panel announces above the day: accounts to sign in again, the trip around
// today and meetings others moved or cancelled, less what the user dismissed.
#include "store/store.h"

#include "base/day_calendar.h"
#include "base/formats.h"
#include "core/titles.h"

#include <algorithm>

namespace {

PanelNotice accountNotice(const QString& address)
{
    // The id is "signin-" plus the address, the same string notices() tests for dismissal, so both
    // must be built alike or a dismissed notice would come back.
    return {QStringLiteral("signin-") + address, PanelNotice::Kind::account, QStringLiteral("Google"),
            QStringLiteral("Sign in again to keep ") + address + QStringLiteral(" up to date"),
            QStringLiteral("Sign in"), std::nullopt};
}

// Only a moved meeting offers a button, since it still has a place in the calendar to show. A
// cancelled one passes no action and gives its time without the "now" prefix.
PanelNotice changeNotice(const Change& change, Date now)
{
    const QString text = Titles::clean(change.title).head;
    if (change.kind == Change::Kind::moved)
        return {change.id(), PanelNotice::Kind::moved, QStringLiteral("Moved"), text, QStringLiteral("Show"),
                QStringLiteral("now ") + change.when(now)};
    return {change.id(), PanelNotice::Kind::cancelled, QStringLiteral("Cancelled"), text, std::nullopt,
            change.when(now)};
}

} // namespace

// The order of appending is the order returned: accounts, then the trip, then changes.
QList<PanelNotice> Store::notices() const
{
    QList<PanelNotice> notices;
    // A set has no fixed order, so the addresses are sorted to keep the notices from swapping
    // places between calls.
    QStringList addresses(needsSignIn_.begin(), needsSignIn_.end());
    addresses.sort();
    for (const QString& address : std::as_const(addresses)) {
        // An address can stay in needsSignIn_ after its account is gone, so the account must still
        // be connected.
        if (googleAccounts_.contains(address) && !isDismissed(QStringLiteral("signin-") + address))
            notices.append(accountNotice(address));
    }
    if (const std::optional<Away> trip = away()) {
        const QStringList ids = trip->ids();
        // A trip answers to several ids, and dismissing one of them silences the whole trip.
        if (std::none_of(ids.begin(), ids.end(), [this](const QString& id) { return isDismissed(id); })) {
            const QString place = trip->places.value(0);
            notices.append({trip->id(), PanelNotice::Kind::trip, tripLabel(*trip, now_),
                            place + QStringLiteral(": ") + trip->summary(), QStringLiteral("Review"),
                            std::nullopt});
        }
    }
    // The list comes newest first, so these are the two latest. Dismissing one lets the third move
    // up on the next call.
    for (const Change& change : openChanges().mid(0, 2))
        notices.append(changeNotice(change, now_));
    return notices;
}

QList<Change> Store::openChanges() const
{
    QList<Change> open;
    for (const Change& change : changes_) {
        if (change.isOpen(now_) && !isDismissed(change.id()) && !hidden_.contains(change.calendarID))
            open.append(change);
    }
    std::stable_sort(open.begin(), open.end(),
                     [](const Change& a, const Change& b) { return a.noticed > b.noticed; });
    return open;
}

std::optional<Away> Store::away() const
{
    const DayCalendar calendar = DayCalendar::current();
    const Date today = calendar.startOfDay(now_);
    // The answer is kept per calendar day, and "no trip" is kept as well, so a day without one is
    // not searched again until midnight passes or the cache is cleared.
    if (awayCache_ && awayCache_->first == today)
        return awayCache_->second;

    std::optional<Away> result;
    const QList<Itinerary::Stretch> trips = itinerary().trips(today, calendar.addingDays(today, 30));
    // The trips are not assumed to be in order; an empty list gives end(), which is tested before
    // use.
    const auto first = std::min_element(trips.begin(), trips.end(), [](const auto& a, const auto& b) {
        return a.from < b.from;
    });
    // A trip is announced from a week before it begins.
    if (first != trips.end() && first->from <= calendar.addingDays(today, 7)) {
        result = Away::trip(first->from, now_, visible(), itinerary(), rhythm());
        // A trip with neither nights nor anything under home is not worth a notice.
        if (result && result->nights.isEmpty() && result->home.isEmpty())
            result.reset();
    }
    awayCache_.emplace(today, result);
    return result;
}

QString Store::tripLabel(const Away& trip, Date now)
{
    const DayCalendar calendar = DayCalendar::current();
    const Date today = calendar.startOfDay(now);
    const Formats& formats = Formats::current();
    if (trip.from <= today)
        return QStringLiteral("Away until ") + formats.formatSkeleton(trip.to, QStringLiteral("MMMMd"));
    // Two to six days ahead get the weekday's name. From seven on, the date is used: on a Monday,
    // a trip next Monday would otherwise read like today.
    const int days = calendar.daysBetween(today, trip.from);
    if (days == 1)
        return QStringLiteral("Trip tomorrow");
    if (days > 6)
        return QStringLiteral("Trip on ") + formats.formatSkeleton(trip.from, QStringLiteral("MMMd"));
    return QStringLiteral("Trip on ") + formats.formatSkeleton(trip.from, QStringLiteral("EEEE"));
}

Store::EventList Store::visibleEverywhere() const
{
    EventList result;
    QSet<QString> ids;
    for (const CalEvent& event : visible() + heldWeeks()) {
        // An event in both the window and a held week is kept once, as the window's copy, because
        // visible() comes first. The result is not sorted again.
        if (!ids.contains(event->id)) {
            ids.insert(event->id);
            result.append(event);
        }
    }
    return result;
}

bool Store::isDismissed(const QString& noticeID) const
{
    // Only the presence of the id counts here, not the value stored with it.
    return dismissedAt_.contains(noticeID);
}
