#pragma once

#include "core/cal_event.h"

#include <QList>
#include <QString>

#include <functional>

// The alert pictures' events: each searched among the store's upcoming events by the word its
// title starts with, with a sample of the coming week in its place when none matches.
namespace Snapshots {

// The visible events still to start at the moment of the call, earliest first; equal starts
// keep the store's order.
QList<CalEvent> upcoming(const QList<CalEvent>& visible);

namespace AlertSamples {

struct Wanted {
    QString word;                      // matched against the title's start, in any letter case
    std::function<CalEvent()> sample;  // made only when nothing matches
};

extern const Wanted football;
extern const Wanted zavi;
extern const Wanted rdv;
extern const Wanted party;
extern const Wanted mito;
extern const Wanted cut;
extern const Wanted gym;
extern const Wanted jummah;

CalEvent find(const QList<CalEvent>& candidates, const Wanted& wanted);

} // namespace AlertSamples

} // namespace Snapshots
