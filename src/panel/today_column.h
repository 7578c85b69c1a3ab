#pragma once

#include "core/palette.h"
#include "core/sky.h"
#include "panel/panel_actions.h"
#include "reading/day_model.h"
#include "reading/horizon.h"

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

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void addRows(const QList<Horizon::Row>& rows, bool done, Store& store);
    void addBand(const Horizon::Band& band);
    void addGap(const Horizon::Gap& gap);
    void addNext(const Horizon::Next& next);
    void addMore(int more);

    DayModel day_;
    Horizon layout_;
    PanelActions actions_;
    Palette pal_;
    Sky::Phase phase_;
};
