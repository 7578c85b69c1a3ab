#pragma once

#include "core/palette.h"

#include <QTime>
#include <QTimeZone>
#include <QWidget>

#include <optional>

class Defaults;
class NoticeHub;
class PillButton;
class QComboBox;
class QLabel;
class Store;

// The "Week" settings page: the first day of the week, working hours, the home zone, a second
// clock and when the dark look begins. Each control writes its key at once; the week start
// posts "KelvoyWeekStartChanged", the second clock and the dark look "KelvoyPrefsChanged", and
// a new home zone has the store read its held years again. The values are read once, when the
// page is built, and the controls are connected only afterwards, so nothing is written for them.
class WeekSettingsPage final : public QWidget {
    Q_OBJECT
public:
    WeekSettingsPage(Store& store, const Palette& pal, Defaults& defaults, NoticeHub& hub, QWidget* parent = nullptr);

    // Minutes after midnight as a clock time, and back.
    static QTime time(int minutes);
    static int minutes(QTime time);
    // The tags of the week-start menu in its order, "system" first; a separator follows it.
    static const QStringList& weekStartTags();

private:
    QWidget* weekStartMenu();
    QWidget* workingHours();
    QWidget* homeZoneControl();
    QWidget* secondClock();
    QWidget* darkAppearance();
    void showHome();
    void useThisComputersTime();

    Store& store_;
    Palette pal_;
    Defaults& defaults_;
    NoticeHub& hub_;
    QString weekStart_;
    QString nightLook_;
    QTimeZone home_;
    std::optional<QTimeZone> second_;
    QLabel* homeName_ = nullptr;
    PillButton* useThisComputer_ = nullptr;
};
