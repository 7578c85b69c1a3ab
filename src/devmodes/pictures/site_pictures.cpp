// "--render-site": the web site's week, by day and by night, from its own sample calendar;
// nothing is read from the store, the calendars or the network.
#include "devmodes/pictures/picture_modes.h"

#include "base/day_calendar.h"

#include "devmodes/pictures/sample_calendar.h"
#include "devmodes/pictures/site_calendar.h"
#include "devmodes/pictures/snapshots.h"
#include "devmodes/pictures/week_pictures.h"
#include "reading/headline.h"
#include "reading/rhythm.h"

#include <array>

namespace Snapshots {

namespace {

struct SitePicture {
    const char* name;
    int hour;
    int minute;
    QSizeF size;
};

// All on the Wednesday before the sample Friday.
constexpr std::array<SitePicture, 3> sitePictures{{
    {"week-1440x900-day", 14, 26, {1440, 900}},
    {"week-1440x900-night", 21, 40, {1440, 900}},
    {"week-1272x777-day", 14, 26, {1272, 777}},
}};

} // namespace

void renderSite(const QString& path)
{
    const QDir into = folder(path);
    const QList<CalEvent> events = siteEvents();
    const Rhythm rhythm(events, {});
    for (const SitePicture& picture : sitePictures) {
        const Date now = at(-2, picture.hour, picture.minute);
        const QString headline = Headline::line(now, events, rhythm, false, nullptr);
        say(QString::fromLatin1(picture.name) + QStringLiteral(": ") + headline);
        WeekView::Inputs inputs;
        inputs.events = sevenDaysFrom(events, now);
        inputs.weekStart = DayCalendar::current().startOfDay(now);
        inputs.now = now;
        inputs.shape = &shape;
        inputs.action = [now](const CalEvent& event) { return weekAction(event, now); };
        inputs.rhythm = rhythm;
        inputs.fold = earlierFold(events, now, rhythm);
        inputs.headline = headline;
        inputs.showsModes = false;
        writeWeek(inputs, picture.size, into, QString::fromLatin1(picture.name));
    }
    say(QStringLiteral("Rendered site pictures to ") + into.absolutePath());
}

} // namespace Snapshots
