/*
 * Builds one settings page as a column of rows and carries each choice back to the stored
 * preferences. The constructor reads the stored values, and the builder methods then make one
 * control each. When the user changes a control, its handler writes the preference, and some
 * handlers then post a notice. The notice comes after the write, so a listener that reads the
 * preference finds the new value.
 */
#include "settings/week_settings_page.h"

#include "base/defaults.h"
#include "base/formats.h"
#include "base/notice_hub.h"
#include "base/system_zone.h"
#include "core/prefs.h"
#include "settings/page_buttons.h"
#include "settings/zone_menu.h"
#include "store/store.h"
#include "ui/choice.h"
#include "ui/colors.h"
#include "ui/focused_wheel.h"
#include "ui/page_heading.h"
#include "ui/pill_button.h"
#include "ui/setting_row.h"
#include "ui/settings_label.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

const QString weekStartKey = QStringLiteral("weekStart");
const QString nightLookKey = QStringLiteral("nightLook");

// A stored text, or its default when absent or of another type.
QString stringOr(const Defaults& defaults, const QString& key, const QString& fallback)
{
    return defaults.string(key).value_or(fallback);
}

// Passing the owner installs the layout on it, so the widget owns the layout and becomes the
// parent of the widgets added to it.
QHBoxLayout* row(QWidget* owner, int spacing)
{
    auto* layout = new QHBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

// Seconds east of UTC at this moment, daylight saving included: a zone one hour ahead gives 3600,
// and 7200 while its summer time is on.
int offsetNow(const QTimeZone& zone)
{
    return zone.offsetFromUtc(QDateTime::currentDateTimeUtc());
}

} // namespace

// The members are read before the body runs because the builder methods fill their controls from
// them.
WeekSettingsPage::WeekSettingsPage(Store& store, const Palette& pal, Defaults& defaults, NoticeHub& hub,
                                   QWidget* parent)
    : QWidget(parent), store_(store), pal_(pal), defaults_(defaults), hub_(hub),
      weekStart_(stringOr(defaults, weekStartKey, QStringLiteral("system"))),
      nightLook_(stringOr(defaults, nightLookKey, QStringLiteral("sunset"))), home_(Prefs::homeZone(defaults)),
      second_(Prefs::secondZone(defaults))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new PageHeading(
        QStringLiteral("Week"),
        QStringLiteral("Ctrl+= and Ctrl+- change the hour height. Ctrl+0 fits the day to the window."), pal));
    auto* rows = new QVBoxLayout;
    rows->setSpacing(20);
    rows->addWidget(new SettingRow(QStringLiteral("Week starts on"), std::nullopt, pal, weekStartMenu()));
    rows->addWidget(new SettingRow(QStringLiteral("Working hours"),
                                   QStringLiteral("Copy my free time only offers times inside these hours."), pal,
                                   workingHours()));
    rows->addWidget(new SettingRow(
        QStringLiteral("Home time zone"),
        QStringLiteral("Days on a trip are shown in local time, with the difference from this time zone."), pal,
        homeZoneControl()));
    rows->addWidget(new SettingRow(
        QStringLiteral("Second clock"),
        QStringLiteral("Its hours go beside the week's hours. On a trip, the second clock is your home time."), pal,
        secondClock()));
    rows->addWidget(new SettingRow(QStringLiteral("Dark appearance"),
                                   QStringLiteral("A dark background for the week, the panel and Settings."), pal,
                                   darkAppearance()));
    layout->addLayout(rows);
    layout->addStretch(1);
}

// These tags are what the preference stores, and weekStartMenu finds a weekday's tag by position:
// 0 is "system", 1 to 7 run from Sunday to Saturday. A new order here without a matching loop
// there would pair a day's name with another day's tag.
const QStringList& WeekSettingsPage::weekStartTags()
{
    static const QStringList tags {
        QStringLiteral("system"),   QStringLiteral("sunday"), QStringLiteral("monday"),
        QStringLiteral("tuesday"),  QStringLiteral("wednesday"), QStringLiteral("thursday"),
        QStringLiteral("friday"),   QStringLiteral("saturday"),
    };
    return tags;
}

QWidget* WeekSettingsPage::weekStartMenu()
{
    const QLocale locale;
    auto* menu = new QComboBox;
    menu->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    menu->addItem(QStringLiteral("Like this computer (") + locale.standaloneDayName(locale.firstDayOfWeek()) +
                      QLatin1Char(')'),
                  weekStartTags().first());
    menu->insertSeparator(1);
    // QLocale counts Monday as 1 and Sunday as 7, so day 0 takes name 7 and tag 1, "sunday", and
    // day 1 takes name 1 and tag 2, "monday".
    for (int day = 0; day < 7; ++day) {
        // Sunday first, as the tags are.
        menu->addItem(locale.standaloneDayName(day == 0 ? 7 : day), weekStartTags().at(day + 1));
    }
    // The lookup goes by item data, so the separator at index 1 does not matter. A stored text
    // that is no known tag gives -1, which leaves nothing selected.
    menu->setCurrentIndex(menu->findData(weekStart_));
    FocusedWheel::guard(*menu);
    // The activated signal reports only a choice by the user, so setting the index in code writes
    // nothing.
    connect(menu, &QComboBox::activated, this, [this, menu](int index) {
        weekStart_ = menu->itemData(index).toString();
        defaults_.setValue(weekStartKey, weekStart_);
        hub_.post(Prefs::weekStartChanged);
    });
    return menu;
}

QWidget* WeekSettingsPage::workingHours()
{
    auto* box = new QWidget;
    QHBoxLayout* layout = row(box, 8);
    // Makes one time editor for one key. The key is captured by value because the handler outlives
    // this call.
    const auto picker = [this, layout](int minutes, const QString& key) {
        auto* edit = new QTimeEdit(time(minutes));
        edit->setDisplayFormat(QLocale().timeFormat(QLocale::ShortFormat));
        FocusedWheel::guard(*edit);
        connect(edit, &QTimeEdit::timeChanged, this,
                [this, key](QTime picked) { defaults_.setValue(key, WeekSettingsPage::minutes(picked)); });
        layout->addWidget(edit);
    };
    picker(Prefs::workStart(defaults_), QStringLiteral("workStart"));
    layout->addWidget(settingsLabel(QStringLiteral("to"), TextStyle::system(12), qColor(pal_.quiet), false, box));
    picker(Prefs::workEnd(defaults_), QStringLiteral("workEnd"));
    return box;
}

QWidget* WeekSettingsPage::homeZoneControl()
{
    auto* box = new QWidget;
    QHBoxLayout* layout = row(box, 12);
    homeName_ = settingsLabel({}, TextStyle::system(13), qColor(pal_.ink), false, box);
    useThisComputer_ = smallLineButton(QStringLiteral("Use this computer's time"), pal_, box);
    connect(useThisComputer_, &PillButton::clicked, this, &WeekSettingsPage::useThisComputersTime);
    layout->addWidget(homeName_);
    layout->addWidget(useThisComputer_);
    showHome();
    return box;
}

// The button goes by the offsets of this moment, not by identifiers: with Paris as home and a
// computer set to Berlin the offsets match and the button stays hidden. The label and the button
// must both exist before this is called.
void WeekSettingsPage::showHome()
{
    homeName_->setText(Formats::current().zoneName(home_));
    useThisComputer_->setVisible(offsetNow(home_) != offsetNow(SystemZone::current()));
}

void WeekSettingsPage::useThisComputersTime()
{
    // The store empties its itinerary and trip on the new key; the held years are read again.
    home_ = SystemZone::current();
    defaults_.setValue(Prefs::homeZoneKey, QString::fromUtf8(home_.id()));
    store_.scheduleYearReload();
    showHome();
}

QWidget* WeekSettingsPage::secondClock()
{
    return new ZoneMenu(second_, [this](const std::optional<QTimeZone>& zone) {
        second_ = zone;
        Prefs::setSecondZone(zone, defaults_);
        // ZoneMenu does not change its own text on a pick, so the new zone is shown here.
        // findChild returns the first ZoneMenu under the page, so a second one would make this
        // lookup ambiguous.
        if (auto* menu = findChild<ZoneMenu*>())
            menu->setZone(zone);
        hub_.post(Prefs::changed);
    });
}

QWidget* WeekSettingsPage::darkAppearance()
{
    const QList<Choice::Option> options {
        {QStringLiteral("After sunset"), QStringLiteral("sunset")},
        {QStringLiteral("With the desktop's dark style"), QStringLiteral("system")},
        {QStringLiteral("Never"), QStringLiteral("never")},
    };
    // Choice gets a reader and a writer in place of a value; nightLook_ is updated before the
    // notice goes out, so the reader already returns the new tag.
    return new Choice(options,
                      {[this] { return nightLook_; },
                       [this](const QString& tag) {
                           nightLook_ = tag;
                           defaults_.setValue(nightLookKey, tag);
                           hub_.post(Prefs::changed);
                       }},
                      pal_);
}

// 1050 becomes 17:30, and minutes turns that back into 17 * 60 + 30 = 1050. A value outside the
// day, such as 1440, makes an invalid QTime, and the current time is used instead.
QTime WeekSettingsPage::time(int minutes)
{
    const QTime time(minutes / 60, minutes % 60);
    return time.isValid() ? time : QTime::currentTime();
}

int WeekSettingsPage::minutes(QTime time)
{
    return time.hour() * 60 + time.minute();
}
