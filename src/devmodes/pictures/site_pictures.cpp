// "--render-site": the web site's week, by day and by night, from its own sample calendar;
// nothing is read from the store, the calendars or the network.
#include "devmodes/pictures/picture_modes.h"

#include "devmodes/pictures/sample_calendar.h"
#include "devmodes/pictures/site_calendar.h"
#include "devmodes/pictures/snapshots.h"
#include "reading/headline.h"
#include "reading/rhythm.h"

#include <array>

namespace Snapshots {

namespace {

struct SitePicture {
    const char* name;
    int hour;
    int minute;
};

// All on the Wednesday before the sample Friday.
constexpr std::array<SitePicture, 3> sitePictures{{
    {"week-1440x900-day", 14, 26},
    {"week-1440x900-night", 21, 40},
    {"week-1272x777-day", 14, 26},
}};

} // namespace

void renderSite(const QString& path)
{
    const QDir into = folder(path);
    const QList<CalEvent> events = siteEvents();
    const Rhythm rhythm(events, {});
    for (const SitePicture& picture : sitePictures) {
        const Date now = at(-2, picture.hour, picture.minute);
        say(QString::fromLatin1(picture.name) + QStringLiteral(": ")
            + Headline::line(now, events, rhythm, false, nullptr));
    }
    say(QStringLiteral("Rendered site pictures to ") + into.absolutePath());
}

} // namespace Snapshots
