#pragma once

#include "base/date.h"
#include "base/day_calendar.h"
#include "core/cal_event.h"
#include "core/calendar_shape.h"
#include "reading/day_model.h"
#include "reading/next_action.h"
#include "reading/rhythm.h"

#include <QDir>
#include <QList>
#include <QString>

struct Picture;

// One run of the screen gallery: its folder, the sample moment (today at 10:07), the six sample
// events q1 to q6 and their routine, read only once made.
class Gallery final {
public:
    // The user's own address: every event's account, the work calendar's name and the user's
    // attendee entry (47 characters).
    static inline const QString account = QStringLiteral("wilhelmina.kastell@northwind-studio.example.com");

    explicit Gallery(const QString& dir);

    QDir folder;
    DayCalendar calendar = DayCalendar::current();
    Date moment;
    QList<CalEvent> events;
    Rhythm rhythm;

    // `day` days after the sample moment at hour:minute:00.
    [[nodiscard]] Date at(int day, int hour, int minute) const;
    // A triangle for the family calendar, a dot for any other.
    static CalendarShape sampleShape(const CalEvent& event);
    // The event's main action at the sample moment; the gallery knows no leave-by time.
    [[nodiscard]] NextAction sampleAction(const CalEvent& event) const;
    // Today's panel: q1 to q4, q5 first tomorrow, and four notices.
    [[nodiscard]] DayModel dayModel() const;

    // The only place a picture is drawn and written: inset by 20 points on the gallery's grey,
    // at two pixels a point, as "<name>.png"; a failure skips the picture without a word.
    void write(const Picture& picture, const QString& name) const;

    // The six events, in their order.
    [[nodiscard]] QList<CalEvent> sampleEvents() const;
};
