#pragma once

#include "core/cal_event.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

// The user's routine: which titles are habits (gym, stand-up, school run) rather than news.
// Learned from the calendar itself, overridden by the user's explicit per-title choices, and
// then only read. Titles are keyed by their routine key, so letter case and blanks at the ends
// do not make two titles.
class Rhythm final {
public:
    Rhythm() = default;
    Rhythm(const QList<CalEvent>& events, QHash<QString, bool> choices);

    // The title lowercased, then trimmed of white space at both ends.
    [[nodiscard]] static QString key(const CalEvent& event);

    [[nodiscard]] const QSet<QString>& regular() const { return regular_; }
    [[nodiscard]] const QHash<QString, bool>& choices() const { return choices_; }

    [[nodiscard]] bool isUsual(const CalEvent& event) const;
    // A usual block of half an hour or more, alone and at no place: background, not news.
    [[nodiscard]] bool isGround(const CalEvent& event) const;
    [[nodiscard]] bool isChosen(const CalEvent& event) const;
    // The same routine under other choices: what the events make habits does not depend on them.
    [[nodiscard]] Rhythm withChoices(QHash<QString, bool> choices) const;

    bool operator==(const Rhythm&) const = default;

private:
    QSet<QString> regular_;
    QHash<QString, bool> choices_;
};
