#pragma once

// The week window's live parts over a real calendar folder, for the window's tests.
#include "../store/edit_fixture.h"

#include "command/command_alerts.h"
#include "command/move_telling_guests.h"
#include "week/live_week_columns.h"
#include "week/week_model.h"
#include "week/week_window.h"

#include <QTest>

#include <functional>
#include <memory>

// Answers no question and keeps what it was asked.
class QuietAlerts final : public CommandAlerts {
public:
    QList<Alert> asked;
    std::optional<int> ask(const Alert& alert) override
    {
        asked.append(alert);
        return std::nullopt;
    }
    void beep() override {}
};

// Turns the event loop until `done`, for at most two seconds.
inline bool waitFor(const std::function<bool()>& done)
{
    return QTest::qWaitFor(done, 2000);
}

// The week window's live parts over a real calendar folder, at the store's clock (Tuesday
// 10 March 2026, 9:30 in Berlin), with weeks starting on Monday.
class LiveWeekTest : public EditFixture {
protected:
    QuietAlerts alerts;
    std::unique_ptr<WeekModel> model;

    void SetUp() override
    {
        EditFixture::SetUp();
        Defaults::standard().setValue("weekStart", QStringLiteral("monday"));
    }
    void TearDown() override
    {
        model.reset();
        Defaults::standard().remove("weekStart");
        EditFixture::TearDown();
    }

    WeekModel& makeModel()
    {
        model = std::make_unique<WeekModel>(defaults, [this] { return clock; });
        model->goTo = [this](int i) { model->land(i); };
        model->reset = [this](int i) { model->land(i); };
        return *model;
    }

    LiveWeekColumns::Callbacks pageCallbacks()
    {
        LiveWeekColumns::Callbacks c;
        c.move = [this](CalEvent event, Date start, Date end, std::optional<bool> future) {
            return moveTellingGuests(*store, alerts, std::move(event), start, end, std::nullopt, future);
        };
        return c;
    }

    [[nodiscard]] QStringList titles(const QList<CalEvent>& events) const
    {
        QStringList list;
        for (const CalEvent& e : events)
            list.append(e->title);
        return list;
    }

    // An event on a day of April 2026, well after the refresh window.
    void putInApril(const QString& uid, const QString& title, int day) const
    {
        const QByteArray start = QString::asprintf("202604%02dT100000", day).toLatin1();
        const QByteArray end = QString::asprintf("202604%02dT110000", day).toLatin1();
        put(uid + ".ics", "UID:" + uid.toLatin1() + "\nDTSTAMP:20260301T000000Z\nDTSTART;TZID=Europe/Berlin:" + start
                              + "\nDTEND;TZID=Europe/Berlin:" + end + "\nSUMMARY:" + title.toUtf8() + "\n");
    }
};

class WeekWindowTest : public LiveWeekTest {
protected:
    std::unique_ptr<WeekWindow> window;

    void TearDown() override
    {
        window.reset();
        LiveWeekTest::TearDown();
    }

    WeekWindow& open()
    {
        if (!store)
            ready();
        window = std::make_unique<WeekWindow>(*store, travel, defaults, WeekWindow::Callbacks {{}, pageCallbacks()},
                                              [this] { return clock; });
        window->bringForward(WeekWindow::Presentation::focus);
        return *window;
    }
};
