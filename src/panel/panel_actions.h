#pragma once

#include "core/cal_event.h"
#include "reading/next_action.h"
#include "reading/panel_notice.h"

#include <functional>

// Every tap that leaves the panel's own content, passed out to the shell. The shell makes the
// whole value for each opening of the panel; a view only calls its fields, which do nothing
// until the shell binds them.
struct PanelActions {
    std::function<void(const CalEvent&)> join = [](const CalEvent&) {};
    std::function<void(const CalEvent&, const NextAction&)> act = [](const CalEvent&, const NextAction&) {};
    // With "accepted", "tentative" or "declined".
    std::function<void(const CalEvent&, const QString&)> answer = [](const CalEvent&, const QString&) {};
    std::function<void()> openWeek = [] {};
    std::function<void()> openCommand = [] {};
    std::function<void()> openSettings = [] {};
    std::function<void()> shareFree = [] {};
    std::function<void()> allowCalendarFolder = [] {};
    std::function<void()> connectGoogle = [] {};
    std::function<void()> quit = [] {};
    std::function<void(const PanelNotice&)> notice = [](const PanelNotice&) {};
    std::function<void(const PanelNotice&)> dismiss = [](const PanelNotice&) {};
};
