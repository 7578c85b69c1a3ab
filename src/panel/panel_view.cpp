/*
 * Builds page 0 as a column of fixed width and height: header, then either the connect prompt or
 * the notices and timeline, then the footer. The whole column is read from one DayModel, so its
 * rows describe the same moment. pageHeight adds up the rows the constructor stacks and has to
 * change with them. Taps go out through copies of the actions.
 */
#include "panel/panel_view.h"

#include "core/sky.h"
#include "core/time_text.h"
#include "panel/notice_row.h"
#include "panel/panel_chrome.h"
#include "panel/panel_footer.h"
#include "panel/panel_header.h"
#include "panel/today_column.h"
#include "ui/colors.h"
#include "ui/fill_button.h"
#include "ui/line_button.h"
#include "ui/pill_button.h"
#include "ui/settings_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A shorter gap between events is not offered as free time.
constexpr double shortestGap = 1800;

Horizon layoutOf(const DayModel& day, const std::optional<Horizon>& layout)
{
    return layout ? *layout : Horizon(day);
}

} // namespace

PanelView::PanelView(Fields fields, Store& store, QWidget* parent)
    : QWidget(parent)
    , fields_(std::move(fields))
    , header_(nullptr)
{
    const DayModel& day = fields_.day;
    const Palette pal = Palette::at(day.now);
    const Sky::Phase phase = Sky::phase(Sky::minuteOfDay(day.now), Sky::sunTimes(day.now));
    // One layout serves both the height and the timeline, so the two cannot disagree.
    const Horizon layout = layoutOf(day, fields_.layout);
    setFixedSize(pageWidth, pageHeight(day, layout));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    header_ = new PanelHeader({day.now, day.now, QStringLiteral("Today"), true, pal, true, fields_.onPrevDay, fields_.onNextDay}, this);
    stack->addWidget(header_);
    if (day.nothingConnected) {
        stack->addWidget(connectPrompt());
        // Takes up the rest of the fixed height, so the footer stays at the bottom.
        stack->addStretch();
    } else {
        for (const PanelNotice& notice : day.notices) {
            // A local name, because a member cannot be captured directly; the lambdas hold copies
            // of it and of the notice.
            const PanelActions& actions = fields_.actions;
            stack->addWidget(new NoticeRow({notice, pal, phase, [actions, notice] { actions.notice(notice); },
                                            [actions, notice] { actions.dismiss(notice); }},
                                           this));
        }
        stack->addWidget(new TodayColumn(day, layout, fields_.actions, store, this));
    }
    footer_ = new PanelFooter(freeLine(day), pal, fields_.actions, std::nullopt, this);
    stack->addWidget(footer_);
    // Applied after the rows so that the layer starts on top of them.
    PanelChrome::apply(*this, pal, fields_.chrome);
}

int PanelView::pageHeight(const DayModel& day, const std::optional<Horizon>& layout)
{
    if (day.nothingConnected)
        return unconnectedHeight;
    // With no notices and a layout 300.2 high this gives 64 + 301 + 44 = 409; rounding up leaves
    // the timeline its full height.
    return int(day.notices.size()) * NoticeRow::rowHeight + PanelHeader::standardHeight
        + int(std::ceil(layoutOf(day, layout).height)) + PanelFooter::standardHeight;
}

QString PanelView::freeLine(const DayModel& day)
{
    QList<CalEvent> upcoming = day.upcoming();
    const std::optional<CalEvent> current = day.current();
    if (upcoming.isEmpty()) {
        // Tomorrow is named only when nothing is running now.
        if (!current && day.tomorrowFirst)
            return QStringLiteral("Next: tomorrow at ") + TimeText::full((*day.tomorrowFirst)->start);
        return QStringLiteral("No more events today");
    }
    std::stable_sort(upcoming.begin(), upcoming.end(), [](const CalEvent& a, const CalEvent& b) { return a->start < b->start; });
    // cursor is the earliest time a free stretch could start: the end of the running event, but
    // not before now.
    Date cursor = std::max(current ? (*current)->end : day.now, day.now);
    for (const CalEvent& event : upcoming) {
        // From cursor 0, an event from 1000 to 3000 leaves a gap of 1000, under 1800, and moves
        // cursor to 3000; one starting at 5000 then leaves 2000, and the line names 3000 to 5000.
        if (event->start - cursor >= shortestGap)
            return QStringLiteral("Free ") + TimeText::full(cursor) + QStringLiteral("–") + TimeText::full(event->start);
        // The maximum keeps a short event inside a longer one from moving cursor back.
        cursor = std::max(cursor, event->end);
    }
    return QStringLiteral("Free after ") + TimeText::full(cursor);
}

QWidget* PanelView::connectPrompt()
{
    // Worked out from the same moment as in the constructor, so the prompt's colours match the
    // page.
    const Palette pal = Palette::at(fields_.day.now);
    const Sky::Phase phase = Sky::phase(Sky::minuteOfDay(fields_.day.now), Sky::sunTimes(fields_.day.now));
    auto* prompt = new QWidget(this);
    auto* column = new QVBoxLayout(prompt);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);
    column->addWidget(settingsLabel(QStringLiteral("Connect a calendar"), TextStyle::serif(22), qColor(pal.ink), false, prompt));
    column->addWidget(settingsLabel(QStringLiteral("Kelvoy shows events from calendar folders and Google Calendar."),
                                    TextStyle::system(12), qColor(pal.quiet), true, prompt));
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    auto* allow = new PillButton(TextStyle::system(12), {}, prompt);
    allow->setLabel(QStringLiteral("Allow Calendar access"));
    FillButton{qColor(phase), true, inkOn(phase)}.apply(*allow);
    connect(allow, &PillButton::clicked, this, [actions = fields_.actions] { actions.allowCalendarFolder(); });
    auto* google = new PillButton(TextStyle::system(12), {}, prompt);
    google->setLabel(QStringLiteral("Connect Google"));
    LineButton{qColor(pal.ink), true, qColor(pal.hair)}.apply(*google);
    connect(google, &PillButton::clicked, this, [actions = fields_.actions] { actions.connectGoogle(); });
    buttons->addWidget(allow);
    buttons->addWidget(google);
    buttons->addStretch();
    column->addLayout(buttons);
    return prompt;
}
