/*
 * Decides whether a repeating event needs the question of one or all, words it, and turns the
 * closing button into the answer.
 */
#include "command/series_question.h"

#include "core/titles.h"

namespace SeriesQuestion {

// An event whose repeats value is unset counts as not repeating.
bool asks(const CalEvent& event)
{
    return event->repeats.value_or(false) && event->source == CalEvent::Source::system;
}

Wording wording(const CalEvent& event, bool deleting)
{
    const QString verb = deleting ? QStringLiteral("Delete") : QStringLiteral("Change");
    return {deleting ? QStringLiteral("Delete a repeating event") : QStringLiteral("Change a repeating event"),
            Titles::clean(event->title).head + u" repeats. "_qs + verb
                + u" only this one, or this one and every one after it?"_qs,
            {QStringLiteral("Only This Event"), QStringLiteral("All Future Events"), QStringLiteral("Cancel")}};
}

std::optional<bool> answer(std::optional<int> button)
{
    // The indexes follow the button order in wording, so both must change together.
    if (button == 0)
        return false;
    if (button == 1)
        return true;
    return std::nullopt;
}

} // namespace SeriesQuestion
