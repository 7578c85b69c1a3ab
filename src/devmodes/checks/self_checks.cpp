/*
 * Looks a switch up in a table of checks, then creates the application and report and runs the
 * match, returning its exit status. Most entries run straight through; the series check instead
 * runs inside the event loop and passes its status out through exit().
 */
#include "devmodes/checks/self_checks.h"

#include "devmodes/checks/alert_check.h"
#include "devmodes/checks/change_check.h"
#include "devmodes/checks/check_report.h"
#include "devmodes/checks/layout_check.h"
#include "devmodes/checks/link_check.h"
#include "devmodes/checks/phrase_check.h"
#include "devmodes/checks/series_check.h"
#include "devmodes/checks/week_pages_check.h"

#include <QCoreApplication>
#include <QTimer>

#include <functional>
#include <map>

namespace SelfChecks {
namespace {

int status(bool passed)
{
    return passed ? 0 : 1;
}

// Parameters rather than a lambda's captures, which would not outlive a suspension.
QCoro::Task<> finishSeries(bool icloud, CheckReport* report)
{
    const bool passed = co_await SeriesCheck::run(icloud, *report);
    QCoreApplication::exit(status(passed));
}

// The repeating-event round trip runs as a task while the event loop runs, and ends the loop
// with its status.
int seriesCheck(bool icloud, CheckReport& report)
{
    // The zero timer delays the task until exec() is running, since an exit() called before that
    // would have no effect and the loop would never end. The report outlives the task because
    // exec() returns only after the exit.
    QTimer::singleShot(0, [icloud, &report] { finishSeries(icloud, &report); });
    return QCoreApplication::exec();
}

} // namespace

std::optional<int> run(const QString& switchText, const QString& value, bool icloud, int argc, char** argv)
{
    using Check = std::function<int(CheckReport&)>;
    const std::map<QString, Check> checks{
        {"--alerts-check", [](CheckReport& r) { return status(AlertCheck::run(r)); }},
        {"--changes-check", [](CheckReport& r) { return status(ChangeCheck::run(r)); }},
        {"--phrase-check", [](CheckReport& r) { return status(PhraseCheck::run(r)); }},
        {"--layout-check", [](CheckReport& r) { return status(LayoutCheck::run(r)); }},
        {"--weeks-check", [](CheckReport& r) { return status(WeekPagesCheck::run(r)); }},
        {"--series-check", [icloud](CheckReport& r) { return seriesCheck(icloud, r); }},
        {"--links", [&value](CheckReport& r) { LinkCheck::run(value, r); return 0; }},
    };
    const auto found = checks.find(switchText);
    if (found == checks.end())
        return std::nullopt;
    // Created only after a match, so an unknown switch returns with no application object made; a
    // process may have just one at a time.
    QCoreApplication app(argc, argv);
    CheckReport report;
    return found->second(report);
}

} // namespace SelfChecks
