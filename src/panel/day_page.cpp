/*
 * Lays out one day as a page of fixed size: the header on top, the rows or a short note in the
 * middle, the footer at the bottom. The height comes from the event count before anything is
 * added, and list uses the same sum to tell whether a scroll bar can be needed. The row height,
 * the fixed part and the cap therefore have to change together with the layout they describe.
 */
#include "panel/day_page.h"

#include "panel/day_row.h"
#include "panel/panel_footer.h"
#include "panel/panel_header.h"
#include "ui/colors.h"
#include "ui/settings_label.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int pageWidth = 360;
constexpr int inset = 20;
constexpr int listInset = 12;

} // namespace

DayPage::DayPage(Fields fields, Store& store, QWidget* parent)
    : QWidget(parent)
    , fields_(std::move(fields))
{
    const Palette pal = Palette::at(fields_.now);
    setFixedSize(pageWidth, pageHeight(fields_.events.size()));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addWidget(new PanelHeader({fields_.date, fields_.now, relative(fields_.date, fields_.now, fields_.cal), false,
                                      pal, fields_.canPrev, fields_.onPrev, fields_.onNext},
                                     this));
    if (fields_.events.isEmpty()) {
        QLabel* none = settingsLabel(QStringLiteral("No events."), TextStyle::system(13), qColor(pal.quiet), false, this);
        none->setContentsMargins(inset, 16, inset, 0);
        stack->addWidget(none);
        stack->addStretch();
    } else {
        stack->addWidget(list(store), 1);
    }
    stack->addWidget(new PanelFooter(QString(), pal, fields_.actions, fields_.onToday, this));
}

int DayPage::pageHeight(qsizetype events)
{
    if (events == 0)
        return emptyHeight;
    // One event gives 44 + 132 = 176 and eleven give 616. Twelve would need 660, so the page stops
    // at 620 and the rows no longer all fit.
    return int(std::min<qsizetype>(highest, events * rowHeight + fixedPart));
}

QString DayPage::relative(Date date, Date now, const DayCalendar& cal)
{
    // Calendar days are counted, not hours: from 11 PM to 1 AM the next morning is one day, so the
    // word is "Tomorrow".
    const auto days = cal.localDate(now).daysTo(cal.localDate(date));
    if (days == 1)
        return QStringLiteral("Tomorrow");
    if (days == -1)
        return QStringLiteral("Yesterday");
    if (days < -1)
        return QString::number(-days) + QStringLiteral(" days ago");
    return QStringLiteral("In ") + QString::number(days) + QStringLiteral(" days");
}

QWidget* DayPage::list(Store& store)
{
    const Palette pal = Palette::at(fields_.now);
    // Measured against the start of today, so today itself is not past. Past rows get an empty
    // action and count as done, and DayRow then makes no button for them.
    const bool past = fields_.date < fields_.cal.startOfDay(fields_.now);
    // Made without a parent: below, either the page adopts it or the scroll area does through
    // setWidget.
    auto* rows = new QWidget;
    auto* column = new QVBoxLayout(rows);
    column->setContentsMargins(inset, listInset, inset, listInset);
    column->setSpacing(0);
    for (const CalEvent& event : fields_.events) {
        DayRow::Fields row = DayRow::panelRow(event, fields_.now, pal, fields_.shape(event),
                                              past ? NextAction() : fields_.action(event), past, fields_.actions);
        row.showMeta = true;
        auto* view = new DayRow(std::move(row), store, rows);
        view->setFixedHeight(rowHeight);
        column->addWidget(view);
    }
    column->addStretch();
    if (!fields_.scrollable) {
        rows->setParent(this);
        return rows;
    }
    auto* scroller = new QScrollArea(this);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A page as high as its rows has room for them all; before its first layout the scroll area
    // would not know that and show a bar in the first frame.
    if (fields_.events.size() * rowHeight + fixedPart <= highest)
        scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->viewport()->setAutoFillBackground(false);
    // The rows have their layout by now, which setWidget needs to show them. The call also turns
    // their background fill on, so switching it off has to come afterwards.
    scroller->setWidget(rows);
    // The rows lie on the card's paper. A scroll area fills what it holds with the window
    // colour, which also makes Qt paint a row alone, without the card beneath it.
    rows->setAutoFillBackground(false);
    return scroller;
}
