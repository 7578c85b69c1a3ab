#pragma once

#include "core/cal_event.h"
#include "panel/event_detail.h"
#include "reading/next_action.h"

#include <functional>
#include <memory>

class QMenu;
class Store;

// The right-click menu of an event: open it, run its action, edit, duplicate, routine or not,
// the calendar's colour and visibility, show it where it lives, copy its link, delete. Items
// that open the event hand a mode of the detail card to the caller; the rest act on the store.
struct EventMenu {
    CalEvent event;
    NextAction action;
    std::function<void(EventDetail::Mode)> open = [](EventDetail::Mode) {};
    std::function<void(const NextAction&)> act = [](const NextAction&) {};
    // Whether the caller can show the edit and delete modes: false in the panel's rows.
    bool canEditHere = false;

    // The words of the item that shows the event in the app it lives in.
    [[nodiscard]] static QString elsewhereTitle(const CalEvent& event);

    // The menu as it stands now: its items are worked out from the event and the store.
    [[nodiscard]] std::unique_ptr<QMenu> make(Store& store) const;

private:
    void addActionItem(QMenu& menu) const;
    void addRoutineItems(QMenu& menu, Store& store) const;
    void addCalendarItems(QMenu& menu, Store& store) const;
};
