/*
 * Builds a column of settings sections once, in the constructor, each filled by its own method
 * from the values stored at that moment. After that the controls drive everything: a handler
 * writes the new value to the defaults first, then updates dependent rows or the travel times
 * where that applies, and finally posts the change notice. That order matters, because whoever
 * answers the notice by reading the defaults must find the new value there. The set of quiet
 * calendars is the one preference kept as a member; the other handlers hold what they need in
 * their captures. Choosing calendars and wording the routine text are static functions that work
 * from their arguments alone.
 */
#include "settings/heads_up_page.h"

#include "base/defaults.h"
#include "base/notice_hub.h"
#include "core/prefs.h"
#include "core/titles.h"
#include "platform/desktop/desktop_settings.h"
#include "platform/location/location.h"
#include "reading/alerts.h"
#include "reading/rhythm.h"
#include "reading/travel.h"
#include "settings/page_buttons.h"
#include "settings/stepper.h"
#include "store/store.h"
#include "ui/block_title.h"
#include "ui/check_row.h"
#include "ui/choice.h"
#include "ui/colors.h"
#include "ui/page_heading.h"
#include "ui/pill_button.h"
#include "ui/setting_row.h"
#include "ui/settings_label.h"

#include <QCheckBox>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QMap>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QLabel* note(const QString& text, const Palette& pal)
{
    return settingsLabel(text, TextStyle::system(12), qColor(pal.quiet), true, nullptr);
}

// Puts the new section into the page before returning its layout, so callers just add rows to the
// result. The 24 point gap goes above the title, which is why the top section passes first and
// starts without one.
QVBoxLayout* block(QVBoxLayout& page, const QString& title, const Palette& pal, int spacing, bool first = false)
{
    if (!first)
        page.addSpacing(24);
    auto* layout = new QVBoxLayout;
    layout->setSpacing(spacing);
    layout->addWidget(new BlockTitle(title, pal));
    page.addLayout(layout);
    return layout;
}

// Off, a dependent group is dimmed and does not take input; it keeps its values.
void dependOn(QWidget& group, bool on)
{
    // Qt passes the disabled state down to the child widgets, so one call on the group covers
    // every control inside it, and none of their values are touched.
    group.setEnabled(on);
    if (on) {
        // Setting a null effect makes the widget delete the one it had, so the group returns to
        // full strength.
        group.setGraphicsEffect(nullptr);
        return;
    }
    // The group owns the effect and deletes any earlier one when this is installed, so repeated
    // switching does not pile them up.
    auto* dim = new QGraphicsOpacityEffect(&group);
    dim->setOpacity(0.45);
    group.setGraphicsEffect(dim);
}

// Wraps a layout in a widget, because enabling and dimming work on widgets and not on layouts. The
// widget takes over the layout, and rows may still be added to it afterwards, as calls() and
// places() both do.
QWidget* indented(QLayout* content)
{
    auto* group = new QWidget;
    group->setLayout(content);
    content->setContentsMargins(20, 0, 0, 0);
    return group;
}

// The suffix carries its own leading space: 5 with " min before" gives "5 min before", while 0
// gives the zero text alone.
QString minutesOr(int value, const QString& suffix, const QString& zero)
{
    return value == 0 ? zero : QString::number(value) + suffix;
}

} // namespace

// The parts are held as references, so the store, travel, location, defaults and hub must all
// outlive the page. The order of the section calls below is the order on screen, and the quiet set
// has to be loaded before calendars() runs, since that decides which boxes appear and which are
// checked.
HeadsUpPage::HeadsUpPage(Parts parts, const Palette& pal, QWidget* parent)
    : QWidget(parent), parts_(parts), pal_(pal)
{
    const auto quiet = parts_.defaults.stringList(QStringLiteral("quietCalendars")).value_or(QStringList());
    quiet_ = QSet<QString>(quiet.begin(), quiet.end());
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(new PageHeading(QStringLiteral("Alerts"),
                                    QStringLiteral("Kelvoy tells you about events at the top of the screen. These "
                                                   "rules decide when. Open an event to see what it will do."),
                                    pal));
    calls(*page);
    places(*page);
    others(*page);
    calendars(*page);
    sound(*page);
    otherPrograms(*page);
    page->addStretch(1);
}

// Call this after the value has been written, not before, so listeners that read the defaults get
// the new one.
void HeadsUpPage::changed()
{
    parts_.hub.post(Prefs::changed);
}

// Only writes. Posting is left to the caller, so that a handler with more to do, such as
// refreshing travel in places(), can finish before listeners are told.
void HeadsUpPage::setFlag(const QString& key, bool on)
{
    parts_.defaults.setValue(key, on);
}

// The value passed in is just the starting position; from then on each step is stored under the
// key and announced. The caller must pass the key that its starting value was read from, or the
// row would show one setting and change another.
QWidget* HeadsUpPage::stepperRow(const QString& caption, int value, int minimum, int maximum, int step,
                                 std::function<QString(int)> label, const QString& key)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(settingsLabel(caption, TextStyle::system(13), qColor(pal_.ink), false, row));
    auto* stepper = new Stepper(value, minimum, maximum, step, std::move(label), row);
    stepper->setAccessibleName(caption);
    // Connected once the stepper already holds its starting value, so building the page neither
    // writes the defaults nor posts a notice.
    connect(stepper, &QSpinBox::valueChanged, this, [this, key](int picked) {
        parts_.defaults.setValue(key, picked);
        changed();
    });
    layout->addWidget(stepper);
    layout->addStretch(1);
    return row;
}

void HeadsUpPage::calls(QVBoxLayout& page)
{
    QVBoxLayout* layout = block(page, QStringLiteral("Calls"), pal_, 12, true);
    auto* leadRow = new QHBoxLayout;
    // Made before the check row although it sits below it on the page, because the switch's
    // handler captures the pointer.
    QWidget* lead = indented(leadRow);
    leadRow->addWidget(stepperRow(QStringLiteral("Show it"), Prefs::momentLead(parts_.defaults), 0, 5, 1,
                                  [](int v) { return minutesOr(v, QStringLiteral(" min before"),
                                                               QStringLiteral("at the start time")); },
                                  QStringLiteral("momentLead")));
    const bool on = Prefs::startMoment(parts_.defaults);
    layout->addWidget(new CheckRow(QStringLiteral("Show a Join button before calls"),
                                   QStringLiteral("For events with a video call link. It closes when you join or "
                                                  "press Later."),
                                   {[on] { return on; },
                                    [this, lead](const bool& value) {
                                        setFlag(QStringLiteral("startMoment"), value);
                                        dependOn(*lead, value);
                                        changed();
                                    }},
                                   pal_));
    // Gives the group its starting look; the handler above takes care of later switches.
    dependOn(*lead, on);
    layout->addWidget(lead);
}

void HeadsUpPage::places(QVBoxLayout& page)
{
    QVBoxLayout* layout = block(page, QStringLiteral("Places to go"), pal_, 12);
    auto* content = new QVBoxLayout;
    content->setSpacing(12);
    QWidget* group = indented(content);
    const bool on = Prefs::leaveBy(parts_.defaults);
    layout->addWidget(new CheckRow(
        QStringLiteral("Tell me when to leave"),
        QStringLiteral("For events with an address. The routing service works out the travel time from where this "
                       "computer is, in the 8 hours before."),
        {[on] { return on; },
         [this, group](const bool& value) {
             setFlag(QStringLiteral("leaveBy"), value);
             // One instant is used both to pick the upcoming events and to refresh them, so the
             // two cannot disagree about an event that starts in between. The flag is saved first,
             // so a refresh that reads it sees the new choice.
             const Date now = parts_.store.now();
             parts_.travel.refresh(parts_.store.upcoming(now), now);
             dependOn(*group, value);
             changed();
         }},
        pal_));
    content->addWidget(locationLine());
    auto* mode = new QWidget;
    auto* modeRow = new QHBoxLayout(mode);
    modeRow->setContentsMargins(0, 0, 0, 0);
    modeRow->setSpacing(8);
    modeRow->addWidget(settingsLabel(QStringLiteral("Getting there"), TextStyle::system(13), qColor(pal_.ink), false,
                                     mode));
    // Shared between the getter and the setter of the binding, which both outlive this function,
    // so that the getter returns the latest pick. With nothing stored it starts at "drive".
    auto travelMode = std::make_shared<QString>(
        parts_.defaults.string(QStringLiteral("travelMode")).value_or(QStringLiteral("drive")));
    modeRow->addWidget(new Choice({{QStringLiteral("Drive"), QStringLiteral("drive")},
                                   {QStringLiteral("Transit"), QStringLiteral("transit")},
                                   {QStringLiteral("Walk"), QStringLiteral("walk")}},
                                  {[travelMode] { return *travelMode; },
                                   [this, travelMode](const QString& tag) {
                                       *travelMode = tag;
                                       parts_.defaults.setValue(QStringLiteral("travelMode"), tag);
                                       const Date now = parts_.store.now();
                                       // Comes after the mode is stored, and hands over the events
                                       // ahead so that travel can deal with them under the new
                                       // mode.
                                       parts_.travel.modeChanged(parts_.store.upcoming(now), now);
                                       changed();
                                   }},
                                  pal_, mode));
    modeRow->addStretch(1);
    content->addWidget(mode);
    // Moves in steps of 5 from 0 to 30: 0 reads "no extra time" and 10 reads "10 min".
    content->addWidget(stepperRow(QStringLiteral("Arrive early by"), Prefs::arriveEarly(parts_.defaults), 0, 30, 5,
                                  [](int v) { return minutesOr(v, QStringLiteral(" min"), QStringLiteral("no extra time")); },
                                  QStringLiteral("arriveEarly")));
    content->addWidget(stepperRow(QStringLiteral("Heads-up"), Prefs::leaveWarn(parts_.defaults), 0, 30, 5,
                                  [](int v) {
                                      return minutesOr(v, QStringLiteral(" min before it's time to leave"),
                                                       QStringLiteral("none"));
                                  },
                                  QStringLiteral("leaveWarn")));
    auto* fallback = new QVBoxLayout;
    fallback->setSpacing(2);
    // Starts at 15 where the two steppers above start at 0, so this fallback cannot be set to no
    // lead at all. It runs to 120 in steps of 15, with its text coming from the alerts code.
    fallback->addWidget(stepperRow(QStringLiteral("With no travel time, alert"), Prefs::placeFallback(parts_.defaults),
                                   15, 120, 15, &Alerts::lead, QStringLiteral("placeFallback")));
    fallback->addWidget(note(QStringLiteral("When location is off or the routing service can't find the place."), pal_));
    content->addLayout(fallback);
    // Covers the whole group, the location line included, so its button cannot be pressed while
    // the switch is off.
    dependOn(*group, on);
    layout->addWidget(group);
}

// Reads the permission once, as the page is built, and draws the matching form: a button that
// asks, a plain confirmation, or a way to the desktop's settings. The switch has no default, which
// lets a compiler warn if a status is added and not handled.
QWidget* HeadsUpPage::locationLine()
{
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    switch (parts_.location.status()) {
    case Location::Status::notDetermined: {
        PillButton* turnOn = phaseButton(QStringLiteral("Turn on location"), parts_.store.now(), true, line);
        // The location object is the receiver, so the click goes straight to it and the connection
        // ends if either side is destroyed.
        connect(turnOn, &PillButton::clicked, &parts_.location, &Location::requestFix);
        row->addWidget(turnOn);
        row->addWidget(note(QStringLiteral("Your desktop asks once. The routing service gets your location to work "
                                           "out travel times."),
                            pal_));
        break;
    }
    case Location::Status::authorized:
        row->addWidget(note(QStringLiteral("Location is on."), pal_));
        break;
    case Location::Status::denied: {
        row->addWidget(note(QStringLiteral("Location is off for Kelvoy."), pal_));
        PillButton* open = smallLineButton(QStringLiteral("Open Location Settings"), pal_, line);
        // The page is only the context here: the connection lasts as long as the page does, while
        // the function called is not one of its members.
        connect(open, &PillButton::clicked, this, &DesktopSettings::openLocation);
        row->addWidget(open);
        break;
    }
    }
    row->addStretch(1);
    return line;
}

void HeadsUpPage::others(QVBoxLayout& page)
{
    QVBoxLayout* layout = block(page, QStringLiteral("Everything else"), pal_, 12);
    // Held as text because the choices are matched by text tags: a stored 15 becomes "15" and
    // selects "15 min". A stored number outside the list, such as 7, equals none of the tags.
    auto soon = std::make_shared<QString>(QString::number(Prefs::soonLead(parts_.defaults)));
    layout->addWidget(new SettingRow(
        QStringLiteral("Remind me"), QStringLiteral("Before events with no call and no place to go."), pal_,
        new Choice({{QStringLiteral("At the start"), QStringLiteral("0")},
                    {QStringLiteral("5 min"), QStringLiteral("5")},
                    {QStringLiteral("10 min"), QStringLiteral("10")},
                    {QStringLiteral("15 min"), QStringLiteral("15")},
                    {QStringLiteral("30 min"), QStringLiteral("30")},
                    {QStringLiteral("Never"), QStringLiteral("-1")}},
                   {[soon] { return *soon; },
                    [this, soon](const QString& tag) {
                        *soon = tag;
                        bool number = false;
                        const int minutes = tag.toInt(&number);
                        // "-1" parses as a number, so Never is stored as -1. Text that is not a
                        // number would store 10 instead of the 0 that toInt returns on failure.
                        parts_.defaults.setValue(QStringLiteral("soonLead"), number ? minutes : 10);
                        changed();
                    }},
                   pal_)));
    const bool on = Prefs::remindRoutine(parts_.defaults);
    layout->addWidget(new CheckRow(QStringLiteral("Routine blocks too"), routineExplanation(routineHeads()),
                                   {[on] { return on; },
                                    [this](const bool& value) {
                                        setFlag(QStringLiteral("remindRoutine"), value);
                                        changed();
                                    }},
                                   pal_));
}

// Counts by cleaned title head, so events whose titles clean to the same head add up to one entry.
// Only timed events that have yet to start and that the rhythm counts as ground are included; one
// starting exactly now is left out.
QStringList HeadsUpPage::routineHeads() const
{
    const Date now = parts_.store.now();
    const Rhythm& rhythm = parts_.store.rhythm();
    QMap<QString, int> counts;
    for (const CalEvent& event : parts_.store.visible()) {
        if (event->start > now && !event->isAllDay && rhythm.isGround(event))
            ++counts[Titles::clean(event->title).head];
    }
    QStringList heads = counts.keys();
    // The map hands out its keys in sorted order and the stable sort keeps that order for ties.
    // With Gym 3, Lunch 5 and Deep work 3 the result is Lunch, Deep work, Gym.
    std::stable_sort(heads.begin(), heads.end(),
                     [&counts](const QString& a, const QString& b) { return counts[a] > counts[b]; });
    return heads;
}

// Relies on the heads arriving most frequent first, as it simply takes the front three. One name
// gives ", like Gym"; three give ", like Lunch, Deep work and Gym"; none leaves the list empty and
// the sentence still reads whole.
QString HeadsUpPage::routineExplanation(const QStringList& headsByCount)
{
    const QStringList names = headsByCount.mid(0, 3);
    QString list;
    if (names.size() == 1)
        list = QStringLiteral(", like ") + names[0];
    else if (names.size() > 1)
        list = QStringLiteral(", like ") + names.mid(0, names.size() - 1).join(QStringLiteral(", ")) +
               QStringLiteral(" and ") + names.last();
    return QStringLiteral("Time you keep for yourself every week, with nobody else and nowhere to go") + list +
           QStringLiteral(". Off, these stay quiet.");
}

QList<CalInfo> HeadsUpPage::alertCalendars(const QList<CalInfo>& calendars, const QList<CalEvent>& visible, Date now,
                                           const QSet<QString>& hidden, const QSet<QString>& quiet)
{
    QHash<QString, int> counts;
    for (const CalEvent& event : visible) {
        if (!event->isAllDay && event->start > now)
            ++counts[event->calendarID];
    }
    QList<CalInfo> kept;
    for (const CalInfo& calendar : calendars) {
        // A quiet calendar stays listed even with nothing ahead. Without that clause its box would
        // vanish once its events ran out, and the user could not turn it back on here.
        if (!calendar.isNoise() && !hidden.contains(calendar.id)
            && (counts.value(calendar.id) > 0 || quiet.contains(calendar.id)))
            kept.append(calendar);
    }
    // Looks counts up with value(), which gives 0 for a quiet calendar with no events and adds no
    // entry. With Work 4, Home 4 and a quiet Club 0, the order is Home, Work, Club.
    std::stable_sort(kept.begin(), kept.end(), [&counts](const CalInfo& a, const CalInfo& b) {
        const int left = counts.value(a.id);
        const int right = counts.value(b.id);
        return left != right ? left > right : a.name < b.name;
    });
    return kept;
}

void HeadsUpPage::calendars(QVBoxLayout& page)
{
    QVBoxLayout* layout = block(page, QStringLiteral("Calendars"), pal_, 8);
    QLabel* intro = note(QStringLiteral("Alerts come from the calendars checked here."), pal_);
    intro->setContentsMargins(0, 0, 0, 2);
    layout->addWidget(intro);
    const Store& store = parts_.store;
    for (const CalInfo& calendar : alertCalendars(store.calendars(), store.visible(), store.now(), store.hidden(),
                                                  quiet_)) {
        auto* box = new QCheckBox(calendar.name);
        box->setFont(TextStyle::system(13).font());
        // Works on a copy of the box's palette and changes the text color alone, so the label
        // takes the calendar's color and the rest keeps its look.
        QPalette colors = box->palette();
        colors.setColor(QPalette::WindowText, qColor(store.shape(calendar.id), pal_.isNight));
        box->setPalette(colors);
        // Set before the signal is connected, so drawing the boxes does not count as a change by
        // the user.
        box->setChecked(!quiet_.contains(calendar.id));
        // The id is captured by copy because the list being looped over is gone by the time a box
        // is clicked.
        connect(box, &QCheckBox::toggled, this, [this, id = calendar.id](bool on) {
            if (on)
                quiet_.remove(id);
            else
                quiet_.insert(id);
            // Writes the whole set each time, including quiet ids that have no box here, such as
            // those of hidden calendars, so they are not lost. A set has no fixed order, so the
            // order of the stored list means nothing.
            parts_.defaults.setStringList(QStringLiteral("quietCalendars"), QStringList(quiet_.begin(), quiet_.end()));
            changed();
        });
        layout->addWidget(box);
    }
}

void HeadsUpPage::sound(QVBoxLayout& page)
{
    QVBoxLayout* layout = block(page, QStringLiteral("Sound"), pal_, 12);
    // No other row depends on this switch, so its handler has nothing to dim and only stores the
    // flag.
    const bool on = Prefs::chime(parts_.defaults);
    layout->addWidget(new CheckRow(QStringLiteral("Play a sound"), QStringLiteral("A short chime when an alert drops."),
                                   {[on] { return on; },
                                    [this](const bool& value) { setFlag(QStringLiteral("chime"), value); }},
                                   pal_));
}

void HeadsUpPage::otherPrograms(QVBoxLayout& page)
{
    QVBoxLayout* layout = block(page, QStringLiteral("Other calendar programs"), pal_, 12);
    layout->addWidget(note(QStringLiteral("A calendar program that syncs the same folders may send its own alerts for "
                                          "these events. To hear about each event once, from Kelvoy, turn off its "
                                          "notifications."),
                           pal_));
    PillButton* open = smallLineButton(QStringLiteral("Open Notification Settings"), pal_, this);
    connect(open, &PillButton::clicked, this, &DesktopSettings::openNotifications);
    auto* row = new QHBoxLayout;
    row->addWidget(open);
    // The stretch takes up the spare width, which keeps the button at the left.
    row->addStretch(1);
    layout->addLayout(row);
}
