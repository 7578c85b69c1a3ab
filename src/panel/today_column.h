#pragma once

#include "core/palette.h"
#include "core/sky.h"
#include "panel/panel_actions.h"
#include "reading/day_model.h"
#include "reading/horizon.h"

#include <QHash>
#include <QWidget>

class Store;

// Today's timeline as the layout places it: the finished rows, the now line with its dot and
// clock, the event in progress as a band, a routine line, the free gap in large type, the next
// event with its action, and the later rows.
class TodayColumn final : public QWidget {
    Q_OBJECT
public:
    TodayColumn(const DayModel& day, const Horizon& layout, const PanelActions& actions, Store& store,
                QWidget* parent = nullptr);

    // "45 min left", or "ending" in its last minute, with the call service when there is one.
    [[nodiscard]] static QString currentLine(const CalEvent& event, Date now);
    // The now line's colour: the moment's sky, lifted 42 % toward white at night.
    [[nodiscard]] static QColor nowColor(const Sky::Phase& phase, bool night);

    // How long the timeline takes to glide to a new minute.
    static constexpr int glideMs = 350;
    // Each element's key (its event's id, or "now", "routine", "gap", "earlier", "more") with
    // the y it stands at.
    [[nodiscard]] QHash<QString, qreal> places() const;
    [[nodiscard]] Date now() const { return day_.now; }
    // When the minute changed since `before` was drawn: every element that was there glides
    // from its place there to its place here, new ones fade in and gone ones fade out.
    void glideFrom(TodayColumn& before);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void addRows(const QList<Horizon::Row>& rows, bool done, Store& store);
    void addBand(const Horizon::Band& band);
    void addGap(const Horizon::Gap& gap);
    void addNext(const Horizon::Next& next);
    void addMore(int more);
    void keep(QWidget& element, const QString& key);
    [[nodiscard]] QHash<QString, QWidget*> keyed() const;
    // A painted element's y and opacity at this moment of a glide.
    [[nodiscard]] qreal glided(const QString& key, qreal y) const;
    [[nodiscard]] qreal shown(const QString& key) const;

    DayModel day_;
    Horizon layout_;
    PanelActions actions_;
    Palette pal_;
    Sky::Phase phase_;
    QHash<QString, qreal> from_; // the painted elements' places before a glide
    qreal progress_ = 1;
};
