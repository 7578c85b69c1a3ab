// "--render-alerts": the heads-up islands and the alert plans under each travel state. Each
// picture prefers an upcoming event of the store whose title starts with its word, else a
// sample; moments count from the chosen event's start, so both give the same kind of picture.
#include "devmodes/pictures/picture_modes.h"

#include "base/defaults.h"
#include "base/notice_hub.h"
#include "core/join_engine.h"
#include "core/palette.h"
#include "devmodes/pictures/alert_samples.h"
#include "devmodes/pictures/backdrop_card.h"
#include "devmodes/pictures/island_stage.h"
#include "devmodes/pictures/picture.h"
#include "devmodes/pictures/sample_calendar.h"
#include "devmodes/pictures/snapshots.h"
#include "panel/event_detail.h"
#include "platform/location/location.h"
#include "reading/travel.h"
#include "settings/heads_up_page.h"
#include "store/store.h"
#include "ui/colors.h"

namespace Snapshots {

namespace {

// Adding to or subtracting from a moment works in seconds, so these two turn the offsets below
// into readable ones.
constexpr double minute = 60;
constexpr double hour = 3600;

// What an event's detail offers at a moment: the week pictures' rule, except that a place
// with a leave-by time in the plan offers leaving.
NextAction detailAction(const CalEvent& event, Date now, const Alerts::Plan& plan)
{
    // Starts from the shared rule and replaces the result only when it is directions and the plan
    // has a leave-by time; a call or any other action passes through unchanged.
    const NextAction action = weekAction(event, now);
    const auto* directions = action.as<NextAction::Directions>();
    if (!directions || !plan.leaveBy)
        return action;
    const Date by = *plan.leaveBy;
    // The first flag holds from 900 seconds before leaving and stays on afterwards, since the
    // difference turns negative. For a leave-by of 17:40 it is off at 17:20 and on at 17:25; the
    // second flag joins it only after 17:40.
    return NextAction::Leave{by, directions->place, by - now <= 900, by < now};
}

// Carries what the pictures share, so each call names only the event, the moment and the travel
// state.
struct Run {
    Store& store;
    QDir folder;
    const Rhythm& rhythm;
    QList<CalEvent> candidates;

    // Islands, details and the leave time in renderAlerts all get their plan here, so the same
    // event, moment and trip give them the same words and times.
    [[nodiscard]] Alerts::Plan plan(const CalEvent& event, Date now, const Travel::Trip& trip) const
    {
        return Alerts::plan(event, now, rhythm, trip);
    }

    // The moment's kind is chosen by the caller and not worked out from the plan, so the caller
    // has to pick a time that suits it.
    void island(const QString& name, Moment::Kind kind, const CalEvent& event, Date now, const Travel::Trip& trip) const
    {
        writeIsland({name, {kind, event, plan(event, now, trip)}, now, std::nullopt}, folder);
    }

    // The plan's line, then the event's detail as a window shows it.
    void detail(const CalEvent& event, const Travel::Trip& trip, Date now, const QString& name) const
    {
        // Made once and used for the printed line, the action and the view, so the three can't
        // disagree.
        const Alerts::Plan made = plan(event, now, trip);
        say(name + QStringLiteral(": ") + event->title + QStringLiteral(" | ") + made.words + QStringLiteral(" | ")
            + made.why.value_or(QString()));
        EventDetail::Fields fields;
        fields.event = event;
        fields.now = now;
        fields.shape = store.shape(event->calendarID);
        fields.action = detailAction(event, now, made);
        fields.plan = made;
        BackdropCard card(new EventDetail(std::move(fields), store, Travel::shared()), QMargins(24, 24, 24, 24),
                          backdropGrey(), 8);
        windowed(card, 348, folder, name);
    }

    // The alerts page at the sample Friday's late morning, whole.
    void settings() const
    {
        // One palette, taken at 11:00, colours both the page and the card around it, whatever the
        // time of the run.
        const Palette pal = Palette::at(at(0, 11, 0));
        auto* page = new HeadsUpPage({store, Travel::shared(), Location::shared(), Defaults::standard(),
                                      NoticeHub::shared()},
                                     pal);
        BackdropCard card(page, QMargins(32, 24, 32, 24), qColor(pal.paper), 0);
        windowed(card, 580, folder, QStringLiteral("14-settings-alerts"));
    }
};

// The first upcoming event with a call link, else the sample Friday's stand-up.
CalEvent callEvent(const QList<CalEvent>& candidates)
{
    // A link alone is not enough: an event whose link isn't a call is passed over and the search
    // goes on.
    for (const CalEvent& event : candidates) {
        if (const auto link = JoinEngine::link(event); link && link->isCall)
            return event;
    }
    return friday().first();
}

} // namespace

// Chooses the events, works out when to leave, then draws the islands, the details and the
// settings page. Travel states are written out by hand, so each plan shows its case without
// depending on a route lookup.
void renderAlerts(const QString& path)
{
    Store& store = Store::shared();
    const Run run{store, folder(path), store.rhythm(), upcoming(store.visible())};
    // The same trip serves the leave time, both football islands and the football detail; a
    // different one in any of them would shift its leave-by time away from the others.
    const auto drive = Travel::Trip::known(22, Travel::Mode::drive);
    const auto noPlace = Travel::Trip::of(Travel::Trip::Kind::noPlace);
    const auto notFound = Travel::Trip::of(Travel::Trip::Kind::notFound);

    const CalEvent football = AlertSamples::find(run.candidates, AlertSamples::football);
    const CalEvent zavi = AlertSamples::find(run.candidates, AlertSamples::zavi);
    const CalEvent rdv = AlertSamples::find(run.candidates, AlertSamples::rdv);
    // Asked three hours ahead, with the start itself as fallback. For a start at 18:00 and a
    // leave-by of 17:25, the first island is drawn at 17:15 and the second at 17:25; without a
    // leave-by they fall at 17:50 and 18:00.
    const Date leave = run.plan(football, football->start - 3 * hour, drive).leaveBy.value_or(football->start);
    const CalEvent call = callEvent(run.candidates);

    run.island(QStringLiteral("1-island-heads-up"), Moment::Kind::warn, football, leave - 10 * minute, drive);
    run.island(QStringLiteral("2-island-leave-now"), Moment::Kind::leave, football, leave, drive);
    // With no place there is no leave time to count from, so this island and the two after it are
    // timed from the event's start.
    run.island(QStringLiteral("3-island-reminder"), Moment::Kind::soon, zavi, zavi->start - 10 * minute, noPlace);
    run.island(QStringLiteral("4-island-no-travel-time"), Moment::Kind::soon, rdv, rdv->start - 30 * minute, notFound);
    run.island(QStringLiteral("5-island-call"), Moment::Kind::call, call, call->start - minute, noPlace);

    const CalEvent party = AlertSamples::find(run.candidates, AlertSamples::party);
    const CalEvent mito = AlertSamples::find(run.candidates, AlertSamples::mito);
    const CalEvent cut = AlertSamples::find(run.candidates, AlertSamples::cut);
    const CalEvent gym = AlertSamples::find(run.candidates, AlertSamples::gym);
    const CalEvent jummah = AlertSamples::find(run.candidates, AlertSamples::jummah);
    // Two hours before the start, where the islands above were timed around the leave-by moment
    // instead.
    run.detail(football, drive, football->start - 2 * hour, QStringLiteral("6-detail-leave-by"));
    run.detail(party, Travel::Trip::known(64, Travel::Mode::transit), party->start - 4 * hour,
               QStringLiteral("7-detail-transit"));
    run.detail(rdv, notFound, rdv->start - 3 * hour, QStringLiteral("8-detail-not-found"));
    run.detail(mito, Travel::Trip::of(Travel::Trip::Kind::locationOff), mito->start - 3 * hour,
               QStringLiteral("9-detail-location-off"));
    // Three days ahead, matching a travel state of not yet known.
    run.detail(cut, Travel::Trip::of(Travel::Trip::Kind::notYet), cut->start - 72 * hour,
               QStringLiteral("10-detail-days-ahead"));
    run.detail(zavi, noPlace, zavi->start - 2 * hour, QStringLiteral("11-detail-reminder"));
    run.detail(gym, noPlace, gym->start - 18 * hour, QStringLiteral("12-detail-routine"));
    run.detail(jummah, noPlace, jummah->start - 5 * hour, QStringLiteral("13-detail-jummah"));
    // Needs none of the chosen events; it is drawn from the shared services and a fixed hour.
    run.settings();
    say(QStringLiteral("Rendered alerts to ") + run.folder.absolutePath());
}

} // namespace Snapshots
