/*
 * Builds the strip from a fixed table of moments. Each entry becomes a status item, which is set
 * in a mock menu bar between an optional pill and a clock, then placed beside its label; the
 * finished rows are stacked on white.
 */
#include "devmodes/pictures/menu_bar_strip.h"

#include "devmodes/pictures/sample_calendar.h"
#include "shell/status/status_controller.h"

#include <QList>

#include <array>
#include <optional>

namespace Snapshots {

namespace {

constexpr qreal scale = 2;
constexpr qreal labelWidth = 130;
const QSizeF mockSize(440, 26);

// The time is used for the logo alone; the words and the pill are set by hand. Empty words leave
// the logo by itself, and a null pill means none.
struct StripMoment {
    const char* label;
    int hour;
    int minute;
    const char* words;
    const char* pill;
};

constexpr std::array<StripMoment, 6> moments{{
    {"Early morning", 7, 50, "", nullptr},
    {"12 min out", 8, 48, "Standup 12m", nullptr},
    {"Starting", 8, 59, "in 1 min", "Join Standup"},
    {"In a meeting", 9, 8, "Standup \u00b7 7 min left", nullptr},
    {"Time to leave", 12, 46, "Leave in 6 min", nullptr},
    {"Evening", 21, 40, "", nullptr},
}};

// The pill's colour: the morning phase, which wants dark words.
const Sky::Phase morning{QStringLiteral("Morning"), 236, 150, 0, true};

Picture statusItem(const StripMoment& moment)
{
    // Empty words add no part, so no 4-point gap is left beside the logo.
    QList<Picture> parts{Picture::image(StatusController::logo(at(0, moment.hour, moment.minute), scale))};
    if (const QString words = QString::fromUtf8(moment.words); !words.isEmpty())
        parts.append(Picture::text(words, TextStyle::system(13).tabular(), Qt::black));
    return Picture::row(parts, 4, Qt::AlignVCenter).inset(QMarginsF(6, 3, 6, 3));
}

Picture mock(const StripMoment& moment)
{
    QList<Picture> parts;
    if (moment.pill)
        parts.append(Picture::image(StatusController::pill(QString::fromUtf8(moment.pill), morning, scale)));
    parts.append(statusItem(moment));
    parts.append(Picture::text(QStringLiteral("Fri 8:48 AM"), TextStyle::system(13), Qt::black));
    // Aligned right, so the clock keeps its place in each row while the words and pill extend to
    // the left; content wider than 440 points would lose its left end.
    return Picture::row(parts, 8, Qt::AlignVCenter)
        .inset(QMarginsF(12, 0, 12, 0))
        .framed(mockSize, Qt::AlignRight | Qt::AlignVCenter)
        .on(whiteLevel(0.965));
}

Picture stripRow(const StripMoment& moment)
{
    // The fixed label width lines the mocks up: each starts at 130 + 18 = 148 points.
    const Picture label = Picture::text(QString::fromUtf8(moment.label), TextStyle::serif(15), Qt::black);
    return Picture::row({label.framed(QSizeF(labelWidth, label.size.height()), Qt::AlignLeft | Qt::AlignVCenter), mock(moment)},
                        18, Qt::AlignVCenter);
}

} // namespace

Picture menuBarStrip()
{
    QList<Picture> rows;
    for (const StripMoment& moment : moments)
        rows.append(stripRow(moment));
    return Picture::column(rows, 10).inset(24).on(Qt::white);
}

} // namespace Snapshots
