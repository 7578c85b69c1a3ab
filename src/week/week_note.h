#pragma once

#include "base/date.h"
#include "core/cal_event.h"
#include "week/week_drag.h"

#include <QString>
#include <QUuid>

#include <functional>

// The short note under the week grid after a drag was carried out or refused, with an Undo
// button when `undo` is set. Each note has an identity of its own, so the timer of an older
// note never takes a newer one away.
struct WeekNote {
    QUuid id = QUuid::createUuid();
    QString text;
    std::function<void()> undo = nullptr;

    // How long a note stays, in milliseconds.
    static constexpr int shown = 6000;

    // "Copied Standup to Tue 10:30 AM."
    static QString copied(const CalEvent& event, Date start);
    // What a move or an edge drag changed: the new day and time of a move, the new range of a
    // resize; whether the series or only this one changed; whether guests hear of it.
    static QString changed(WeekDrag::Kind kind, const CalEvent& event, Date start, Date end, bool future);
    // The undo's name in the Edit menu.
    static QString actionName(WeekDrag::Kind kind);
};
