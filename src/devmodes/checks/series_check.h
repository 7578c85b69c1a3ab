#pragma once

#include "base/defaults.h"

#include <QCoro/QCoroTask>

class CheckReport;

// `--series-check [icloud]`: repeating events changed and removed through the system-calendar
// adapter in a temporary calendar of the user's calendar folder, read back through fresh
// connections and compared with what each edit must leave; the calendar is removed at the end.
// It never asks for calendar access, so it never makes a calendar folder that was not there.
// `icloud` allows a synced account titled "iCloud" where no local one exists.
namespace SeriesCheck {

QCoro::Task<bool> run(bool icloud, CheckReport& report, Defaults& defaults = Defaults::standard());

} // namespace SeriesCheck
