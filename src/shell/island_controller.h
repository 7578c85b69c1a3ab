#pragma once

#include "base/date.h"
#include "reading/alerts.h"
#include "reading/rhythm.h"
#include "reading/travel.h"
#include "shell/floating_panel.h"
#include "shell/island_aside.h"
#include "shell/island_hosting_view.h"
#include "shell/island_watcher.h"

#include <QObject>
#include <QPointer>
#include <QSet>

#include <functional>
#include <optional>

class Defaults;
class IslandView;

// When the heads-up island shows, changes and goes. On every surface refresh `checkMoment`
// asks the alert rules which moment is due and shows, refits or hides the island; its two
// buttons act on the moment (join or directions, then put it off) or just put it off.
class IslandController final : public QObject {
    Q_OBJECT
public:
    // What the island reads of the store and the travel estimator, and what it asks of them.
    struct Services {
        std::function<Date()> now;
        // The store's upcoming events followed by its started calls, for a moment.
        std::function<QList<CalEvent>(Date)> events;
        std::function<Rhythm()> rhythm;
        std::function<QSet<QString>()> putOff;
        std::function<QSet<QString>()> joined;
        std::function<Travel::Trip(const CalEvent&, Date)> trip;
        std::function<std::optional<int>(const CalEvent&)> estimateMinutes;
        std::function<void(const CalEvent&)> join;
        std::function<void(const QString& place, Travel::Mode mode)> openDirections;
        std::function<void(const QString& doneKey)> putOffInsert;
        // Every surface again, as after a change of the store.
        std::function<void()> refreshSurfaces;
        std::function<bool()> chime;
        std::function<void()> playChime;
        std::function<bool()> reduceMotion;
        // The alert settings and the travel mode; the standard settings when none.
        Defaults* defaults = nullptr;
    };

    explicit IslandController(Services services, QObject* parent = nullptr);
    ~IslandController() override;

    void checkMoment();
    void showIsland(const Moment& moment);
    void refitIsland();
    void hideIsland();

    // The event's id, with "#warn" for a warning: what putting the moment off records.
    static QString doneKey(const Moment& moment);
    // Same kind and same event.
    static bool same(const Moment& a, const Moment& b);

    [[nodiscard]] FloatingPanel* island() const { return island_; }
    [[nodiscard]] IslandHostingView* islandHost() const { return islandHost_; }
    [[nodiscard]] IslandAside* islandAside() const { return islandAside_; }
    [[nodiscard]] IslandWatcher* islandWatcher() const { return islandWatcher_; }
    [[nodiscard]] const std::optional<Moment>& moment() const { return moment_; }

private:
    void go(const Moment& moment);
    void later(const Moment& moment);
    [[nodiscard]] IslandView* view() const;
    [[nodiscard]] const Defaults& defaults() const;

    Services services_;
    QPointer<FloatingPanel> island_;
    QPointer<IslandHostingView> islandHost_;
    QPointer<IslandAside> islandAside_;
    QPointer<IslandWatcher> islandWatcher_;
    std::optional<Moment> moment_;
};
