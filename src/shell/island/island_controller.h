#pragma once

#include "base/date.h"
#include "reading/alerts.h"
#include "reading/rhythm.h"
#include "reading/travel.h"
#include "shell/island/island_aside.h"
#include "shell/island/island_hosting_view.h"
#include "shell/island/island_watcher.h"
#include "ui/floating_panel.h"

#include <QObject>
#include <QPointer>
#include <QSet>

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
    class Services {
    public:
        virtual ~Services() = default;
        [[nodiscard]] virtual Date now() const = 0;
        // The store's upcoming events followed by its started calls, for a moment.
        [[nodiscard]] virtual QList<CalEvent> events(Date now) const = 0;
        [[nodiscard]] virtual Rhythm rhythm() const = 0;
        [[nodiscard]] virtual QSet<QString> putOff() const = 0;
        [[nodiscard]] virtual QSet<QString> joined() const = 0;
        [[nodiscard]] virtual Travel::Trip trip(const CalEvent& event, Date now) const = 0;
        [[nodiscard]] virtual std::optional<int> estimateMinutes(const CalEvent& event) const = 0;
        virtual void join(const CalEvent& event) = 0;
        virtual void openDirections(const QString& place, Travel::Mode mode) = 0;
        virtual void putOffInsert(const QString& doneKey) = 0;
        // Every surface again, as after a change of the store.
        virtual void refreshSurfaces() = 0;
        [[nodiscard]] virtual bool chime() const = 0;
        virtual void playChime() = 0;
        [[nodiscard]] virtual bool reduceMotion() const = 0;
        // The alert settings and the travel mode.
        [[nodiscard]] virtual const Defaults& defaults() const = 0;
    };

    explicit IslandController(Services& services, QObject* parent = nullptr);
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

    Services& services_;
    QPointer<FloatingPanel> island_;
    QPointer<IslandHostingView> islandHost_;
    QPointer<IslandAside> islandAside_;
    QPointer<IslandWatcher> islandWatcher_;
    std::optional<Moment> moment_;
};
