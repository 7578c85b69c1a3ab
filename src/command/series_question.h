#pragma once

#include "core/cal_event.h"

#include <QString>
#include <QStringList>

#include <optional>

// The question before an occurrence of a repeating system-calendar event is changed or
// deleted: only this one (false), this one and every later one (true), or cancelled (none).
// The alert itself is the shell's; this is what it asks and how its buttons answer.
namespace SeriesQuestion {

struct Wording {
    QString message;
    QString informative;
    QStringList buttons;   // in order; the first is the default
};

// Whether to ask at all: only a repeating event of the system calendar. Otherwise the answer
// is false, the change of one occurrence.
[[nodiscard]] bool asks(const CalEvent& event);
[[nodiscard]] Wording wording(const CalEvent& event, bool deleting);
// The answer of the button that closed the alert (its index), or none for any other ending.
[[nodiscard]] std::optional<bool> answer(std::optional<int> button);

} // namespace SeriesQuestion
