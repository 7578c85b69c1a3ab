/*
 * Checks the alerts settings page: first the two functions that choose its calendars and word its
 * explanation, called without a page, then the built page with its controls. Each control should
 * save its value under its own key and post one change, which the fixture collects in `posted`.
 * The page test keeps a running total of these posts, so its steps depend on their order.
 */
#include "page_fixture.h"

#include "settings/heads_up_page.h"
#include "settings/stepper.h"
#include "support/artifacts.h"
#include "support/event_builder.h"
#include "ui/pill_button.h"

#include <QCheckBox>
#include <QLabel>

namespace {

// The account and source are the same for all, leaving the name, the events and the two id lists
// to decide which calendars are kept.
CalInfo calendar(const QString& id, const QString& name)
{
    return {id, name, "Local", CalEvent::Source::system, {}};
}

TEST(HeadsUpPage, AlertCalendarsLeaveOutNoiseAndHiddenAndKeepQuietOnes)
{
    const Date now = Date::fromUnix(1'800'000'000);
    // `offset` is in seconds from now and becomes part of the id, so one calendar can hold several
    // events: 60 starts in a minute, -60 started a minute ago and is still running.
    const auto at = [&](const QString& calendarID, double offset, bool allDay = false) {
        return EventBuilder(calendarID + QString::number(offset))
            .titled(QString())
            .lasting(now + offset, 1800)
            .in(calendarID)
            .allDay(allDay)
            .build();
    };
    const QList<CalInfo> calendars {calendar("a:work", "Work"),         calendar("a:hol", "US HOLIDAYS"),
                                    calendar("a:copy", "Transferred from Old"), calendar("a:notes", "My transferred from notes"),
                                    calendar("a:hidden", "Hidden"),     calendar("a:quiet", "Quiet"),
                                    calendar("a:past", "Past"),         calendar("a:alpha", "Alpha")};
    const QList<CalEvent> visible {at("a:work", 60),   at("a:work", 120),  at("a:hol", 60),   at("a:copy", 60),
                                   at("a:notes", 60),  at("a:hidden", 60), at("a:past", -60), at("a:alpha", 600, true),
                                   at("a:alpha", 60)};
    const auto kept = HeadsUpPage::alertCalendars(calendars, visible, now, {"a:hidden", "a:quiet2"}, {"a:quiet", "a:hidden"});
    QStringList names;
    for (const CalInfo& c : kept)
        names.append(c.name);
    // Work leads with two coming events. Alpha's all-day event does not count, or it would tie
    // with Work and come first by name. "Transferred from" rules a calendar out only at the start
    // of its name, and holidays in any case. Past drops out without a coming event, while Quiet
    // stays for being on the quiet list. Hidden is on both lists, and hiding wins.
    EXPECT_EQ(names, (QStringList {"Work", "Alpha", "My transferred from notes", "Quiet"}));
}

TEST(HeadsUpPage, RoutineExplanationNamesAtMostThree)
{
    const QString start = "Time you keep for yourself every week, with nobody else and nowhere to go";
    // The clause with "like" is left out when there are no names, and a fourth name is dropped
    // without a hint that there are more.
    const struct {
        const char* name;
        QStringList heads;
        QString text;
    } rows[] = {
        {"none", {}, start + ". Off, these stay quiet."},
        {"one", {"Gym"}, start + ", like Gym. Off, these stay quiet."},
        {"two", {"Gym", "Swim"}, start + ", like Gym and Swim. Off, these stay quiet."},
        {"four", {"Gym", "Swim", "Read", "Run"}, start + ", like Gym, Swim and Read. Off, these stay quiet."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(HeadsUpPage::routineExplanation(row.heads), row.text);
    }
}

class Alerts : public PageFixture {
protected:
    std::unique_ptr<HeadsUpPage> page(const Palette& pal = Palette::day)
    {
        auto built = std::make_unique<HeadsUpPage>(HeadsUpPage::Parts {*store, travel, location, defaults, hub}, pal);
        built->resize(600, 1100);
        return built;
    }
    // Goes by position among the page's check boxes and does not check the index, so adding or
    // moving a box changes which one a test gets.
    static QCheckBox* box(QWidget& page, int index) { return page.findChildren<QCheckBox*>()[index]; }
    static Stepper* stepper(QWidget& page, const QString& name)
    {
        for (Stepper* s : page.findChildren<Stepper*>()) {
            if (s->accessibleName() == name)
                return s;
        }
        return nullptr;
    }
};

TEST_F(Alerts, EachControlWritesItsKeyAndPostsOnceButTheChimePostsNothing)
{
    // Set before the page is built, because the page reads its values then. Zero has a wording of
    // its own, "at the start time" instead of "0 min before".
    defaults.setValue("momentLead", 0);
    auto built = page();
    keepPicture(*built, "settings", "alerts-day");
    keepPicture(*page(Palette::night), "settings", "alerts-night");
    // Building two pages must not post anything, or the counts below would start too high.
    EXPECT_TRUE(posted.isEmpty());
    EXPECT_EQ(stepper(*built, "Show it")->text(), "at the start time");
    EXPECT_EQ(stepper(*built, "Arrive early by")->text(), "5 min");
    EXPECT_EQ(stepper(*built, "With no travel time, alert")->text(), "30 min before");

    stepper(*built, "Show it")->stepUp();
    EXPECT_EQ(defaults.integer("momentLead"), 1);
    EXPECT_EQ(stepper(*built, "Show it")->text(), "1 min before");
    stepper(*built, "With no travel time, alert")->setValue(90);
    EXPECT_EQ(stepper(*built, "With no travel time, alert")->text(), "1 hr 30 min before");
    // One post for the step up and one for setting 90, which reads as 1 hr 30 min.
    EXPECT_EQ(posted.size(), 2);

    box(*built, 0)->click();
    EXPECT_EQ(defaults.boolean("startMoment"), false);
    EXPECT_FALSE(stepper(*built, "Show it")->isEnabled()) << "dimmed and disabled, value kept";
    EXPECT_EQ(defaults.integer("momentLead"), 1);
    // Both choices are clicked in one pass. "Never" is stored as -1, as 0 already means a lead of
    // no minutes.
    for (PillButton* capsule : built->findChildren<PillButton*>()) {
        if (capsule->text() == "Never" || capsule->text() == "Walk")
            capsule->click();
    }
    EXPECT_EQ(defaults.integer("soonLead"), -1);
    EXPECT_EQ(defaults.string("travelMode"), "walk");
    // Two from the steppers, one from the check box and one each from "Never" and "Walk".
    EXPECT_EQ(posted.size(), 5);

    const QList<QCheckBox*> boxes = built->findChildren<QCheckBox*>();
    boxes.last()->click();
    EXPECT_EQ(defaults.boolean("chime"), false);
    EXPECT_EQ(posted.size(), 5) << "the chime posts nothing";
}

} // namespace
