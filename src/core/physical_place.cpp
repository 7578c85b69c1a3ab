/*
 * Passes an event's location through a chain of early exits, and text that survives all of them is
 * returned as the place.
 */
#include "core/physical_place.h"

#include <QStringList>

#include <algorithm>

namespace PhysicalPlace {

std::optional<QString> of(const CalEvent& event)
{
    if (!event->location)
        return std::nullopt;
    const QString place = event->location->trimmed();
    // Measured after trimming, so " A1 " counts as two characters and gives none.
    if (place.size() < 3)
        return std::nullopt;
    // Substrings on purpose: "zoom.us/j/1" and "Teams meeting" are calls, not places.
    static const QStringList virtualWords{
        "http", "zoom", "meet.google", "google meet", "teams", "webex", "facetime", "slack",
        "phone", "call", "online", "virtual", "tbd", "remote", "discord", "whereby"};
    // The word list is lower case, so a lowered copy is searched while the result keeps its
    // capitals.
    const QString lowered = place.toLower();
    for (const QString& word : virtualWords) {
        if (lowered.contains(word))
            return std::nullopt;
    }
    // Text such as "12-34" passes the earlier tests and is stopped here.
    const bool hasLetter = std::any_of(place.begin(), place.end(), [](QChar c) { return c.isLetter(); });
    if (!hasLetter)
        return std::nullopt;
    return place;
}

} // namespace PhysicalPlace
