/*
 * Picks the day or night palette from the setting, the desktop's style or the sun. The desktop
 * probe is shared, so it is copied under `probeLock` and run after the lock is released.
 */
#include "core/palette.h"

#include "core/prefs.h"
#include "core/sky.h"

#include <QMutex>
#include <QMutexLocker>

namespace {

QMutex probeLock;
std::function<bool()>& systemIsDark()
{
    static std::function<bool()> probe;
    return probe;
}

bool desktopIsDark()
{
    std::function<bool()> probe;
    {
        QMutexLocker lock(&probeLock);
        probe = systemIsDark();
    }
    return probe && probe();
}

} // namespace

const Palette Palette::day{Ink::paper, Ink::ink, Ink::quiet, Ink::ink.withAlpha(0.10), false};
const Palette Palette::night{Ink::nightPaper, Ink::nightInk, Ink::nightQuiet, Rgb{1, 1, 1, 0.12}, true};

Palette Palette::at(Date date, const Defaults& defaults)
{
    const Prefs::NightLook look = Prefs::nightLook(defaults);
    if (look == Prefs::NightLook::never)
        return day;
    if (look == Prefs::NightLook::system)
        return desktopIsDark() ? night : day;
    return nightBySun(date) ? night : day;
}

bool Palette::nightBySun(Date date)
{
    const Sky::SunTimes sun = Sky::sunTimes(date);
    const double minute = Sky::minuteOfDay(date);
    // Night spans midnight, hence "or": with sunset at minute 1200 and sunrise at 400, it is night
    // from 1240 on and before 370.
    return minute >= sun.sunset + 40 || minute < sun.sunrise - 30;
}

void Palette::setSystemIsDark(std::function<bool()> probe)
{
    QMutexLocker lock(&probeLock);
    systemIsDark() = std::move(probe);
}
