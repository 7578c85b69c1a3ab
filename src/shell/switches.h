#pragma once

#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>

// The command line's reading: which mode the process runs, with the values that mode takes.
// Arguments are matched whole and case-sensitively; the program path comes first.
namespace Switches {

enum class Mode {
    render,
    filmSlide,
    renderSlide,
    renderLive,
    renderAssistant,
    renderViews,
    renderNext,
    renderAlerts,
    renderSite,
    stress,
    renderQA,
    axHost,
    changesCheck,
    alertsCheck,
    phraseCheck,
    layoutCheck,
    weeksCheck,
    seriesCheck,
    swipeCheck,
    links,
    shoot,
    normal,
};

struct Route {
    Mode mode = Mode::normal;
    // The switch that decided, as written ("--render"); empty for a normal start.
    QString switchText;
    // The folder or file path of a value switch.
    QString value;
    std::optional<QString> only;       // --stress
    bool icloud = false;               // --series-check
    double seconds = 20;               // --ax-host
    std::optional<QSizeF> size;        // --shoot
};

// The first row of the dispatch table that applies.
Route route(const QStringList& arguments);

// The value of a value switch: the argument after its first occurrence, nothing when the switch
// is missing or last.
std::optional<QString> value(const QStringList& arguments, const QString& name);
// A number written whole, as the switches take one ("12.5", "1e3"); nothing otherwise.
std::optional<double> number(const QString& text);
// "1240x800": exactly two numbers between the lowercase x's, empty pieces and unreadable ones
// dropped; both must be finite and above zero.
std::optional<QSizeF> size(const QString& text);
// True for a developer mode: everything but the normal start and screenshot mode.
bool isDeveloperMode(Mode mode);

} // namespace Switches
