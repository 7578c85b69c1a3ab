/*
 * Holds at most one week window and makes it when it is first asked for. Showing builds the window
 * if needed, then picks how it comes forward; closing it comes back through onClosed to
 * releaseWeek, which empties the pointer so that the next showing builds anew.
 */
#include "app/live_week.h"

#include "core/memory.h"
#include "store/store.h"

#include <QApplication>
#include <QTimer>

LiveWeek::LiveWeek(Store& store, Travel& travel, Defaults& defaults, Host host)
    : store_(store)
    , travel_(travel)
    , defaults_(defaults)
    , host_(std::move(host))
{
}

LiveWeek::~LiveWeek() = default;

void LiveWeek::build()
{
    WeekWindow::Callbacks callbacks = host_.callbacks();
    callbacks.menus = menus;
    week_ = std::make_unique<WeekWindow>(store_, travel_, defaults_, std::move(callbacks));
    Memory::settle(QStringLiteral("week open"), 3);
    week_->onClosed = [this] { releaseWeek(); };
    styleWeek();
}

void LiveWeek::showWeek(bool focus)
{
    if (!week_)
        build();
    using Presentation = WeekWindow::Presentation;
    // Screenshot mode is asked first, so it wins even over a wish for focus.
    if (host_.screenshot()) {
        week_->bringForward(Presentation::invisible);
        return;
    }
    if (focus) {
        week_->bringForward(Presentation::focus);
        return;
    }
    QWidget* settings = host_.shownSettings();
    week_->bringForward(settings ? Presentation::behind : Presentation::front, settings);
}

void LiveWeek::showDay(Date day)
{
    showWeek(true);
    week_->model().open(day);
}

// The new window has a new model, so it opens on today's week.
void LiveWeek::rebuildWeek()
{
    if (!week_)
        return;
    // Read before the release, since the old window can't be asked afterwards; the frame is put on
    // its replacement.
    const bool visible = week_->isVisible();
    const QRect frame = week_->geometry();
    week_->forgetFrame();
    week_->hide();
    releaseWeek();
    if (!visible)
        return;
    showWeek(false);
    week_->setGeometry(frame);
}

void LiveWeek::styleWeek()
{
    if (week_)
        week_->style();
}

// The window goes on a later turn, once its close has finished.
void LiveWeek::releaseWeek()
{
    if (!week_)
        return;
    // Ownership leaves the pointer first, as this may run inside the window's own close, where
    // deleting it at once would destroy an object still in use.
    WeekWindow* closed = week_.release();
    closed->onClosed = [] {};
    closed->deleteLater();
    store_.setAlmanacs({});
    Memory::settle(QStringLiteral("week closed"), 1.5);
}

bool LiveWeek::isKey() const
{
    return week_ && week_->isActiveWindow();
}
