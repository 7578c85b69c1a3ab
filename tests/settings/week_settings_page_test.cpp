/*
 * Checks what each control of the week page writes to the settings and which notice, if any,
 * follows. A test stores its starting values, builds the page with page(), works the controls and
 * compares keys and posted names. The start of the week has a notice of its own, the second clock
 * and the dark look share one, and the working hours and the home zone post none.
 */
#include "page_fixture.h"

#include "settings/week_settings_page.h"
#include "settings/zone_menu.h"
#include "support/artifacts.h"
#include "ui/pill_button.h"

#include <QComboBox>
#include <QMenu>
#include <QTimeEdit>

namespace {

class WeekPage : public PageFixture {
protected:
    // The page takes its values from the settings as they are now, so store them before the call.
    // It is not shown, which is why the tests ask isHidden().
    std::unique_ptr<WeekSettingsPage> page(const Palette& pal = Palette::day)
    {
        auto built = std::make_unique<WeekSettingsPage>(*store, pal, defaults, hub);
        built->resize(560, 520);
        return built;
    }
    // Matches the text or the accessible name and finds hidden buttons too; nullptr if there is
    // none.
    PillButton* capsule(QWidget& page, const QString& label)
    {
        for (PillButton* button : page.findChildren<PillButton*>()) {
            if (button->text() == label || button->accessibleName() == label)
                return button;
        }
        return nullptr;
    }
};

TEST_F(WeekPage, InitialValuesWriteNothingAndPostNothing)
{
    defaults.setValue("homeZone", "Europe/Berlin");
    defaults.setValue("workStart", 540);
    int writes = 0;
    // Connected after the two values above are stored, so that only the page's own writes count.
    QObject::connect(&defaults, &Defaults::changed, [&] { ++writes; });
    auto built = page();
    EXPECT_EQ(writes, 0);
    EXPECT_TRUE(posted.isEmpty());
    // 540 minutes are 9 x 60, so the first field, the start of work, shows 9:00.
    EXPECT_EQ(built->findChildren<QTimeEdit*>()[0]->time(), QTime(9, 0));
    keepPicture(*built, "settings", "week-day");
    keepPicture(*this->page(Palette::night), "settings", "week-night");
}

TEST_F(WeekPage, WeekStartWritesItsTagAndPostsOnlyTheWeekStartNotice)
{
    auto built = page();
    auto* menu = built->findChild<QComboBox*>();
    EXPECT_EQ(menu->itemText(0), "Like this computer (Sunday)") << "the pinned locale is en_US";
    EXPECT_EQ(menu->currentIndex(), 0);
    // Looked up by the stored tag and not by position, so the order of the days may change.
    const int monday = menu->findData("monday");
    EXPECT_EQ(menu->itemText(monday), "Monday");
    menu->setCurrentIndex(monday);
    // QComboBox sends activated() when a user picks an item but not for setCurrentIndex, so the
    // test sends it.
    Q_EMIT menu->activated(monday);
    EXPECT_EQ(defaults.string("weekStart"), "monday");
    EXPECT_EQ(posted, QStringList {"KelvoyWeekStartChanged"});
}

TEST_F(WeekPage, WorkingHoursWriteMinutesAfterMidnightWithoutANotice)
{
    auto built = page();
    const auto edits = built->findChildren<QTimeEdit*>();
    edits[0]->setTime(QTime(8, 30));
    edits[1]->setTime(QTime(17, 45));
    // 8 x 60 + 30 = 510 and 17 x 60 + 45 = 1065.
    EXPECT_EQ(defaults.integer("workStart"), 510);
    EXPECT_EQ(defaults.integer("workEnd"), 1065);
    edits[1]->setTime(QTime(7, 0));
    EXPECT_EQ(defaults.integer("workEnd"), 420) << "an end before the start is written as it is";
    EXPECT_TRUE(posted.isEmpty());
}

TEST_F(WeekPage, UseThisComputersTimeShowsOnlyWhileTheOffsetsDiffer)
{
    defaults.setValue("homeZone", "America/New_York");
    auto built = page();
    PillButton* use = capsule(*built, "Use this computer's time");
    ASSERT_NE(use, nullptr);
    EXPECT_FALSE(use->isHidden());
    use->click();
    EXPECT_EQ(defaults.string("homeZone"), QString::fromUtf8(QTimeZone::systemTimeZoneId()));
    EXPECT_TRUE(use->isHidden());
    EXPECT_TRUE(posted.isEmpty());

    defaults.setValue("homeZone", "Europe/Paris");
    // The two zones have different names, so the button goes by the offset and not by the id.
    EXPECT_TRUE(capsule(*page(), "Use this computer's time")->isHidden()) << "Paris shares Berlin's offset";
}

TEST_F(WeekPage, SecondClockAndDarkLookWriteAndPostPrefsChanged)
{
    defaults.setValue("secondZone", "Mars/Olympus");
    auto built = page();
    auto* zones = built->findChild<ZoneMenu*>();
    EXPECT_EQ(zones->text(), "None") << "an invalid stored zone reads as none";
    // Entry 0 is None and entry 2 is America. A region's cities are filled in by aboutToShow, sent
    // by hand here as no menu opens.
    QMenu* america = zones->menu()->actions()[2]->menu();
    Q_EMIT america->aboutToShow();
    for (QAction* action : america->actions()) {
        // Only the start is compared, as the ending changes between EST and EDT over the year.
        if (action->text().startsWith("New York  "))
            action->trigger();
    }
    EXPECT_EQ(defaults.string("secondZone"), "America/New_York");
    EXPECT_TRUE(zones->text().startsWith("New York  "));
    zones->menu()->actions()[0]->trigger();
    // None removes the key instead of storing an empty value.
    EXPECT_FALSE(defaults.contains("secondZone"));

    capsule(*built, "Never")->click();
    EXPECT_EQ(defaults.string("nightLook"), "never");
    // One notice each for New York, None and the dark look.
    EXPECT_EQ(posted, (QStringList {"KelvoyPrefsChanged", "KelvoyPrefsChanged", "KelvoyPrefsChanged"}));
}

} // namespace
