#pragma once

#include "core/cal_event.h"
#include "core/cal_info.h"
#include "core/palette.h"

#include <QSet>
#include <QWidget>

class Defaults;
class Location;
class NoticeHub;
class QVBoxLayout;
class Store;
class Travel;

// The "Alerts" settings page: when the island drops for calls, for places to go and for
// everything else, which calendars may alert, the chime, the location it needs and the other
// calendar programs that alert too. Every control writes its key at once and, except the chime,
// posts "KelvoyPrefsChanged".
class HeadsUpPage final : public QWidget {
    Q_OBJECT
public:
    struct Parts {
        Store& store;
        Travel& travel;
        Location& location;
        Defaults& defaults;
        NoticeHub& hub;
    };
    HeadsUpPage(Parts parts, const Palette& pal, QWidget* parent = nullptr);

    // The calendars that may alert: no holidays, birthdays or copies, none hidden, and only
    // those with timed events ahead or already kept quiet; busiest first, then by name.
    static QList<CalInfo> alertCalendars(const QList<CalInfo>& calendars, const QList<CalEvent>& visible, Date now,
                                         const QSet<QString>& hidden, const QSet<QString>& quiet);
    // The routine switch's explanation, naming at most three routine blocks ahead.
    static QString routineExplanation(const QStringList& headsByCount);

private:
    void calls(QVBoxLayout& page);
    void places(QVBoxLayout& page);
    void others(QVBoxLayout& page);
    void calendars(QVBoxLayout& page);
    void sound(QVBoxLayout& page);
    void otherPrograms(QVBoxLayout& page);
    QWidget* locationLine();
    QWidget* stepperRow(const QString& caption, int value, int minimum, int maximum, int step,
                        std::function<QString(int)> label, const QString& key);
    // The heads of the routine blocks ahead, most frequent first.
    [[nodiscard]] QStringList routineHeads() const;
    void setFlag(const QString& key, bool on);
    void changed();

    Parts parts_;
    Palette pal_;
    QSet<QString> quiet_;
};
