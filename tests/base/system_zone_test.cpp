/*
 * Tests that SystemZone reports the system's time zone and keeps its answer for a set time before
 * looking again. The tests switch the zone through TZ and drive a hand-held clock passed to the
 * constructor, so no test has to wait.
 */
#include "base/system_zone.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

using namespace std::chrono_literals;

// Sets TZ for one test and puts the old value back after it.
class TimeZoneVariable {
public:
    TimeZoneVariable() : had_(qEnvironmentVariableIsSet("TZ")), saved_(qgetenv("TZ")) {}
    ~TimeZoneVariable()
    {
        // An empty TZ is not the same as none, so a variable that was missing has to be removed
        // again.
        if (had_)
            qputenv("TZ", saved_);
        else
            qunsetenv("TZ");
        // The C library may keep the zone it read earlier; tzset makes it read TZ anew.
        tzset();
    }
    void set(const char* id)
    {
        qputenv("TZ", id);
        tzset();
    }

private:
    bool had_;
    QByteArray saved_;
};

} // namespace

TEST(SystemZone, AnswersTheSystemsZone)
{
    TimeZoneVariable tz;
    for (const char* id : {"Europe/Berlin", "Pacific/Apia"}) {
        SCOPED_TRACE(id);
        tz.set(id);
        std::chrono::steady_clock::time_point now;
        SystemZone zone([&] { return now; });
        EXPECT_EQ(zone.zone(), QTimeZone::systemTimeZone());
        EXPECT_EQ(zone.zone().id(), QByteArray(id));
    }
}

TEST(SystemZone, SeesAChangeOnceItsTimeHasPassed)
{
    TimeZoneVariable tz;
    tz.set("Europe/Berlin");
    std::chrono::steady_clock::time_point now;
    // The clock captures `now` by reference, so adding to the variable moves the time this object
    // sees.
    SystemZone zone([&] { return now; });
    EXPECT_EQ(zone.zone().id(), "Europe/Berlin");

    tz.set("Asia/Tokyo");
    // One millisecond short of the interval the old zone still answers; at exactly the interval
    // the new one does.
    now += SystemZone::refresh - 1ms;
    EXPECT_EQ(zone.zone().id(), "Europe/Berlin");
    now += 1ms;
    EXPECT_EQ(zone.zone().id(), "Asia/Tokyo");
}

TEST(SystemZone, TheSharedOneFollowsTheSystem)
{
    EXPECT_EQ(SystemZone::current(), QTimeZone::systemTimeZone());
}
