/*
 * Answers the app delegate's calendar calls by passing them to the store, the travel estimator and
 * the calendar sources, and keeps no calendar data of its own.
 */
#pragma once

#include "shell/app_delegate.h"

class StoreSources;
class Defaults;
class Store;
class Travel;

// The delegate's calendar over the shared store, the travel estimator and the calendar folder
// the store reads.
class LiveCalendar final : public AppDelegate::Calendar {
public:
    LiveCalendar(Store& store, Travel& travel, StoreSources& calendars, Defaults& defaults);

    [[nodiscard]] AppDelegate::CalendarAccess access() const override;
    QCoro::Task<bool> requestAccess() override;
    void setSystemAccess(bool granted) override;
    void showAccessPlace() override;
    void start() override;
    QCoro::Task<> refresh() override;
    // Also calls redraw before it returns, so whatever redraw touches must be ready by then.
    void subscribe(const std::function<void()>& redraw) override;
    [[nodiscard]] Date now() const override;
    [[nodiscard]] QList<CalEvent> events() const override;
    [[nodiscard]] QList<CalEvent> day(Date date) const override;
    void join(const CalEvent& event) override;
    // Does nothing for an event in which Travel finds no place.
    void directions(const CalEvent& event) override;

private:
    // None of the four is owned; each must outlive this object.
    Store& store_;
    Travel& travel_;
    StoreSources& calendars_;
    Defaults& defaults_;
};
