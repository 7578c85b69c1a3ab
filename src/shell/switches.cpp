/*
 * Turns the argument list into a single Route by trying switches in a fixed order: the value rows,
 * the presence rows, "--links", then "--shoot". The order of these attempts decides, not the order
 * on the command line, so "--stress a --render b" runs render. A row that matches goes through its
 * builder, which fills in the extra fields its mode takes. No state is kept between calls.
 */
#include "shell/switches.h"

#include <array>
#include <cmath>
#include <utility>

namespace Switches {

namespace {

using Row = std::pair<const char*, Mode>;

// Rows 1 to 12 of the dispatch: each takes the next argument as its value.
constexpr std::array valueRows{
    Row{"--render", Mode::render},
    Row{"--film-slide", Mode::filmSlide},
    Row{"--render-slide", Mode::renderSlide},
    Row{"--render-live", Mode::renderLive},
    Row{"--render-assistant", Mode::renderAssistant},
    Row{"--render-views", Mode::renderViews},
    Row{"--render-next", Mode::renderNext},
    Row{"--render-alerts", Mode::renderAlerts},
    Row{"--render-site", Mode::renderSite},
    Row{"--stress", Mode::stress},
    Row{"--render-qa", Mode::renderQA},
    Row{"--ax-host", Mode::axHost},
};

// Rows 13 to 19: presence is enough ("--series-check" reads an optional word after it).
constexpr std::array presenceRows{
    Row{"--changes-check", Mode::changesCheck},
    Row{"--alerts-check", Mode::alertsCheck},
    Row{"--phrase-check", Mode::phraseCheck},
    Row{"--layout-check", Mode::layoutCheck},
    Row{"--weeks-check", Mode::weeksCheck},
    Row{"--series-check", Mode::seriesCheck},
    Row{"--swipe-check", Mode::swipeCheck},
};

Route made(Mode mode, const char* switchText, const QString& value = {})
{
    Route result;
    result.mode = mode;
    result.switchText = QString::fromLatin1(switchText);
    result.value = value;
    return result;
}

Route fromValueRow(const QStringList& arguments, const Row& row, const QString& value)
{
    Route result = made(row.second, row.first, value);
    // Other modes leave `only` empty even when "--only" was written.
    if (row.second == Mode::stress)
        result.only = Switches::value(arguments, QStringLiteral("--only"));
    if (row.second == Mode::axHost) {
        // "inf" and "nan" read as numbers but name no length of time.
        const auto seconds = number(value);
        // "5" gives 5; "inf" and "abc" give 20. The text as written stays in `value` either way.
        result.seconds = seconds && std::isfinite(*seconds) ? *seconds : 20;
    }
    return result;
}

Route fromPresenceRow(const QStringList& arguments, const Row& row)
{
    Route result = made(row.second, row.first);
    if (row.second == Mode::seriesCheck) {
        // The caller has already found the switch, so `at` is not -1 here; otherwise `at + 1`
        // would point at the program path.
        const qsizetype at = arguments.indexOf(result.switchText);
        result.icloud = at + 1 < arguments.size() && arguments.at(at + 1) == QLatin1String("icloud");
    }
    return result;
}

} // namespace

// The next argument is taken as it is, even when it looks like a switch: "--render --stress" gives
// "--stress" as the value of "--render".
std::optional<QString> value(const QStringList& arguments, const QString& name)
{
    const qsizetype at = arguments.indexOf(name);
    if (at < 0 || at + 1 >= arguments.size())
        return std::nullopt;
    return arguments.at(at + 1);
}

std::optional<double> number(const QString& text)
{
    // Surrounding blanks make the text something other than a number.
    if (text.isEmpty() || text.trimmed() != text)
        return std::nullopt;
    bool ok = false;
    const double result = text.toDouble(&ok);
    return ok ? std::optional(result) : std::nullopt;
}

std::optional<QSizeF> size(const QString& text)
{
    QList<double> numbers;
    // "1240x800" gives 1240 and 800, and so does "1240xabcx800", but "1x2x3" leaves three numbers
    // and "1240X800" none, and both are refused.
    for (const QString& piece : text.split(QLatin1Char('x'), Qt::SkipEmptyParts)) {
        if (const auto read = number(piece))
            numbers.append(*read);
    }
    // A window cannot take an infinite, empty or negative size.
    const auto usable = [](double side) { return std::isfinite(side) && side > 0; };
    if (numbers.size() != 2 || !usable(numbers.at(0)) || !usable(numbers.at(1)))
        return std::nullopt;
    return QSizeF(numbers.at(0), numbers.at(1));
}

bool isDeveloperMode(Mode mode)
{
    return mode != Mode::normal && mode != Mode::shoot;
}

Route route(const QStringList& arguments)
{
    // A value switch that stands last has no value and does not match, so the search goes on to
    // the later rows.
    for (const Row& row : valueRows) {
        if (const auto found = value(arguments, QString::fromLatin1(row.first)))
            return fromValueRow(arguments, row, *found);
    }
    for (const Row& row : presenceRows) {
        if (arguments.contains(QString::fromLatin1(row.first)))
            return fromPresenceRow(arguments, row);
    }
    if (const auto path = value(arguments, QStringLiteral("--links")))
        return made(Mode::links, "--links", *path);
    if (const auto folder = value(arguments, QStringLiteral("--shoot"))) {
        Route result = made(Mode::shoot, "--shoot", *folder);
        // A size that cannot be read leaves `size` empty, the same as when "--size" was not given.
        if (const auto written = value(arguments, QStringLiteral("--size")))
            result.size = size(*written);
        return result;
    }
    return {};
}

} // namespace Switches
