// Pictures of a month and a year by day and by night, kept for a person to look at, and the
// picture a page keeps of its plan.
#include "almanac/month_page.h"
#include "almanac/year_page.h"

#include "support/artifacts.h"
#include "ui/capture.h"

#include "page_fixture.h"

#include <QPainter>

using namespace page_fixture;

namespace {

// A year with a few trips, conferences and holidays, and one to seven notable events a week.
Almanac sampleYear()
{
    Itinerary trips = home();
    addTrip(trips, at(2026, 3, 5), at(2026, 3, 10), placeIn(QStringLiteral("Tokyo"), "Asia/Tokyo"));
    addTrip(trips, at(2026, 6, 12), at(2026, 6, 20), placeIn(QStringLiteral("Lisbon"), "Europe/Lisbon"));
    addTrip(trips, at(2026, 9, 28), at(2026, 10, 4), placeIn(QStringLiteral("New York"), "America/New_York"));
    QList<CalEvent> events{allDay(QStringLiteral("Design conference"), at(2026, 3, 24), 3),
                           allDay(QStringLiteral("Easter holidays with the family"), at(2026, 4, 3), 4),
                           allDay(QStringLiteral("Ana's birthday"), at(2026, 3, 13), 1),
                           minutes(QStringLiteral("Flight to Tokyo (NH 204)"), at(2026, 3, 4, 21, 40), 660)};
    const QStringList titles{"Dentist", "Lunch with Priya", "Quarterly planning with the whole design team",
                             "Call with the bank", "Interview: staff engineer", "Board review", "Piano recital"};
    for (int day = 0; day < 365; ++day) {
        const int count = (day * 7 + 3) % 11 < 6 ? (day % 5) : 0;
        for (int i = 0; i < count; ++i)
            events.append(minutes(titles[(day + i) % titles.size()], at(2026, 1, 1 + day, 8 + 2 * i, 30), 45));
    }
    return almanacOf(events, trips);
}

// Every pixel is the first one's: nothing was drawn on the paper. A sampling check could miss a
// page of small texts between its samples.
bool blank(const QImage& image)
{
    const QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            if (pixels.pixel(x, y) != pixels.pixel(0, 0))
                return false;
        }
    }
    return true;
}

template <typename Page>
void keep(Page& page, const QString& name)
{
    page.resize(1240, 760);
    ASSERT_FALSE(blank(Capture::image(page)));
    EXPECT_TRUE(keepPicture(page, QStringLiteral("almanac"), name));
}

} // namespace

TEST(PagePictures, AMonthAndAYearByDayAndByNight)
{
    const Almanac year = sampleYear();
    struct Moment {
        const char* name;
        Date now;
    };
    for (const Moment& moment : {Moment{"day", at(2026, 3, 18, 10)}, Moment{"night", at(2026, 3, 18, 23, 30)}}) {
        SCOPED_TRACE(moment.name);
        MonthPage month;
        month.setPage(at(2026, 3, 1), year, moment.now);
        keep(month, QStringLiteral("month-") + QString::fromUtf8(moment.name));
        YearPage whole;
        whole.setPage(2026, year, moment.now);
        keep(whole, QStringLiteral("year-") + QString::fromUtf8(moment.name));
    }
}

// A page keeps a picture of its plan from the first paint and copies it on later ones: the same
// pixels as the plan's marks painted afresh, which a scaled painter still gets.
TEST(PagePictures, ThePictureAPageKeepsHasThePixelsOfItsPlanPaintedAfresh)
{
    const Almanac year = sampleYear();
    const QSize size(1240, 760);
    const PagePlan plans[] = {MonthPage::draw(at(2026, 3, 1), year, at(2026, 3, 18, 10), size, 2),
                              YearPage::draw(2026, year, at(2026, 3, 18, 23, 30), size, 2)};
    for (const PagePlan& plan : plans) {
        QImage kept(size * 2, QImage::Format_ARGB32_Premultiplied);
        kept.setDevicePixelRatio(2);
        kept.fill(Qt::red);
        QImage afresh = kept;
        afresh.setDevicePixelRatio(1);
        {
            QPainter painter(&kept);
            plan.paint(painter);
            painter.fillRect(QRect(0, 0, 100, 100), Qt::red);
            plan.paint(painter); // from the picture
        }
        {
            QPainter painter(&afresh);
            painter.scale(2, 2);
            plan.paint(painter);
        }
        kept.setDevicePixelRatio(1);
        EXPECT_FALSE(blank(kept));
        EXPECT_TRUE(kept == afresh);
    }
}
