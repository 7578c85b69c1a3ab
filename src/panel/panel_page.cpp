/*
 * Builds the widget for one page number and replaces it whole when the data behind it changes.
 * Signals ask redrawSoon_, which calls redraw; that has build make the new content along with its
 * height, swaps it in and may report the height. Arrows inside the content turn pages through the
 * shared PagerModel. The static pageHeight repeats build's height rules, so a change to one must
 * be made in the other.
 */
#include "panel/panel_page.h"

#include "base/day_calendar.h"
#include "panel/day_page.h"
#include "panel/pager_model.h"
#include "panel/panel_view.h"
#include "panel/today_column.h"
#include "reading/day_model.h"
#include "reading/horizon.h"
#include "reading/travel.h"
#include "store/store.h"


PanelPage::PanelPage(Store& store, Travel& travel, int page, PagerModel& model, PanelActions actions,
                     std::function<void(qreal)> onHeight, QWidget* parent)
    : QWidget(parent)
    , store_(store)
    , page_(page)
    , model_(model)
    , actions_(std::move(actions))
    , onHeight_(std::move(onHeight))
{
    // The signals share one list, so all of them need the same signature.
    for (const auto signal : {&Store::nowChanged, &Store::eventsChanged, &Store::changesChanged, &Store::needsSignInChanged,
                              &Store::routineChoicesChanged, &Store::dismissedAtChanged, &Store::calendarsChanged,
                              &Store::hasReadChanged, &Store::joinedChanged, &Store::answeredChanged, &Store::hiddenChanged})
        connect(&store, signal, this, [this] { redrawSoon_.ask(); });
    connect(&travel, &Travel::estimatesChanged, this, [this] { redrawSoon_.ask(); });
    redraw();
}

qreal PanelPage::pageHeight(const Store& store, int page)
{
    // The page number is an offset in days from now: 2 is the day after tomorrow, -1 is yesterday.
    if (page != 0)
        return DayPage::pageHeight(store.day(DayCalendar::current().addingDays(store.now(), page)).size());
    const DayModel day = DayModel::live(store);
    return PanelView::pageHeight(day, day.nothingConnected ? std::nullopt : std::optional<Horizon>(Horizon(day)));
}

void PanelPage::redraw()
{
    qreal height = 0;
    // The new content is built before the old is deleted, because the new timeline takes its start
    // from the old one.
    QWidget* made = build(height);
    // Today's timeline moves on from where the last one stood.
    TodayColumn* before = content_ ? content_->findChild<TodayColumn*>() : nullptr;
    if (auto* column = made->findChild<TodayColumn*>(); column && before)
        column->glideFrom(*before);
    delete content_;
    content_ = made;
    content_->move(0, 0);
    content_->show();
    setMinimumSize(content_->width(), int(height));
    // height_ starts at -1, so the first draw reports nothing; a later move from 300 to 420 does,
    // if this page is the pager's.
    const bool changed = height_ >= 0 && height != height_;
    height_ = height;
    if (changed && model_.page() == page_)
        onHeight_(height);
}

QWidget* PanelPage::build(qreal& height)
{
    const DayModel day = DayModel::live(store_);
    if (page_ == 0) {
        PanelView::Fields fields;
        fields.day = day;
        fields.actions = actions_;
        fields.chrome = false;
        // slide is looked up at the tap, so a turn the window binds after this page is built still
        // works.
        fields.onNextDay = [this] { model_.slide(1); };
        fields.onPrevDay = [this] { model_.slide(-1); };
        // Without a calendar the layout stays empty and the page takes its fixed height.
        if (!day.nothingConnected)
            fields.layout = Horizon(day);
        height = PanelView::pageHeight(day, fields.layout);
        return new PanelView(std::move(fields), store_, this);
    }
    const DayCalendar cal = DayCalendar::current();
    DayPage::Fields fields;
    fields.date = cal.addingDays(store_.now(), page_);
    fields.events = store_.day(fields.date);
    fields.now = store_.now();
    fields.shape = [this](const CalEvent& event) { return store_.shape(event->calendarID); };
    fields.action = [this](const CalEvent& event) { return store_.action(event); };
    fields.actions = actions_;
    fields.onPrev = [this] { model_.slide(-1); };
    fields.onNext = [this] { model_.slide(1); };
    fields.onToday = [this] { model_.goTo(0); };
    // Pages 1 to 14 can go back a day; on page -1 the arrow is off.
    fields.canPrev = page_ >= 1 && page_ <= 14;
    height = DayPage::pageHeight(fields.events.size());
    return new DayPage(std::move(fields), store_, this);
}
