#pragma once

#include "base/date.h"
#include "core/cal_event.h"
#include "platform/maps/maps_service.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class Defaults;
class Location;

// How long the trip to each upcoming event's place takes from where this computer is, and so
// when to leave. One shared object: the store asks it to refresh after every tick and pass, and
// every surface that shows a leave time reads it. It also holds the rules that decide what
// counts as a place to travel to and how travel times are worded.
class Travel final : public QObject {
    Q_OBJECT
public:
    class Mode final {
    public:
        enum Value { drive, transit, walk };
        constexpr Mode() = default;
        constexpr Mode(Value value) : value_(value) {}
        static const QList<Mode>& allCases();
        static std::optional<Mode> fromRaw(const QString& raw);
        // The mode the user chose ("travelMode"); anything unknown, or nothing, is drive.
        static Mode current(const Defaults& defaults);

        [[nodiscard]] constexpr Value value() const { return value_; }
        [[nodiscard]] QString rawValue() const;
        // "22 min drive", "1 hr by transit", "1 hr 35 min walk".
        [[nodiscard]] QString words(int minutes) const;
        constexpr bool operator==(const Mode&) const = default;

    private:
        Value value_ = drive;
    };

    // The travel state of one event.
    struct Trip {
        enum class Kind { known, noPlace, off, locationOff, notYet, working, notFound, noRoute, here };
        Kind kind = Kind::noPlace;
        int minutes = 0; // known only
        Mode mode;       // known only

        static Trip known(int minutes, Mode mode) { return {Kind::known, minutes, mode}; }
        static Trip of(Kind kind) { return {kind, 0, Mode()}; }
        bool operator==(const Trip& other) const
        {
            return kind == other.kind
                && (kind != Kind::known || (minutes == other.minutes && mode == other.mode));
        }
    };

    struct Estimate {
        int minutes = 0; // at least 1 for a route; 0 when here
        Date computed;
        Mode mode;
        bool here = false;
        bool operator==(const Estimate&) const = default;
    };

    // How far ahead look-ups start, how long results and failures stand, and how close is there.
    static constexpr double lookAhead = 28800;
    static constexpr double resultLife = 600;
    static constexpr double retryAfter = 1800;
    static constexpr double fixEvery = 600;
    static constexpr double hereMetres = 300;

    // The leave-by times as they stand, as a value that answers on any thread.
    struct Departures {
        QHash<QString, Estimate> estimates;
        std::optional<int> early; // minutes to arrive early; none while leave-by times are off
        [[nodiscard]] std::optional<Date> of(const CalEvent& event) const;
        bool operator==(const Departures&) const = default;
    };

    // `clock` is the present clock time, as against the `now` callers pass.
    Travel(Location& location, MapsService& maps, Defaults& defaults,
           std::function<Date()> clock = &Date::now, QObject* parent = nullptr);
    static Travel& shared();

    // Whether a refresh looks anything up: only with the position allowed and leave-by times on,
    // so callers can skip gathering the events otherwise.
    [[nodiscard]] bool looksUp() const;
    void refresh(const QList<CalEvent>& events, Date now);
    void modeChanged(const QList<CalEvent>& events, Date now);
    [[nodiscard]] Trip trip(const CalEvent& event, Date now) const;
    // The position source the estimates come from; the detail card asks it for permission.
    [[nodiscard]] Location& location() const { return location_; }
    [[nodiscard]] std::optional<Estimate> estimate(const CalEvent& event) const;
    [[nodiscard]] std::optional<Date> leaveBy(const CalEvent& event) const;
    [[nodiscard]] Departures departures() const;

    [[nodiscard]] const QHash<QString, Estimate>& estimates() const { return estimates_; }
    [[nodiscard]] const QHash<QString, Trip>& failed() const { return failed_; }
    [[nodiscard]] bool authorized() const { return authorized_; }
    // Look-ups running now, by event id.
    [[nodiscard]] const QSet<QString>& inFlight() const { return inFlight_; }

    // The event's physical place, or none for a call, a placeholder or a bare number.
    [[nodiscard]] static std::optional<QString> place(const CalEvent& event);
    // The first line of a place, up to its first comma, for sentences.
    [[nodiscard]] static QString shortPlace(const QString& place);
    // The web map's directions to a place for a mode; empty when no link can be formed.
    [[nodiscard]] static QUrl directionsLink(const QString& place, Mode mode);
    // Opens those directions in the browser; nothing happens when no link can be formed.
    static void openDirections(const QString& place, Mode mode);

Q_SIGNALS:
    void estimatesChanged();
    void failedChanged();
    void authorizedChanged();

private:
    struct Failure {
        Trip trip;
    };
    void authorise();
    [[nodiscard]] bool isDue(const CalEvent& event, Date now, Mode mode) const;
    QCoro::Task<> lookUp(QString id, QString place, Mode mode);
    QCoro::Task<std::optional<Estimate>> estimateTo(QString place, Mode mode, Failure& failure);

    Location& location_;
    MapsService& maps_;
    Defaults& defaults_;
    std::function<Date()> clock_;

    QHash<QString, Estimate> estimates_;
    QHash<QString, Trip> failed_;
    bool authorized_ = false;
    QHash<QString, Date> failedAt_;
    QSet<QString> inFlight_;
    Date lastFix_ = Date::distantPast();
    QHash<QString, MapsService::Place> found_;
};
