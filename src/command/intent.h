#pragma once

#include "base/date.h"
#include "base/day_calendar.h"
#include "core/cal_event.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

// A typed change to events that already exist: push everything after a moment, move, resize,
// rename, cancel, find, or ask when something last happened. Read from the whole text by the
// command grammar, with the quick-add reader reading the times, days and names inside it.
struct Intent {
    struct Find {
        QString query;
        std::optional<CalEvent> answer;
        QList<CalEvent> more;
        bool looksBack = false;
    };
    struct Move {
        CalEvent event;
        Date to;
    };
    struct Resize {
        CalEvent event;
        int minutes = 0;
    };
    struct PushEntry {
        CalEvent event;
        Date to;
    };
    struct Push {
        QList<PushEntry> moves;
        int by = 0;
        Date after;     // the moment from which events were taken
    };
    struct Cancel {
        CalEvent event;
    };
    struct Rename {
        CalEvent event;
        QString to;
    };
    // The text reads as a change but its event or moment cannot be found: the text as typed.
    struct Missing {
        QString text;
    };

    std::variant<Find, Move, Resize, Push, Cancel, Rename, Missing> value;

    // No value: the text is no change, and the bar offers it as a new event.
    static std::optional<Intent> read(const QString& text, Date now, const QList<CalEvent>& events,
                                      const DayCalendar& calendar = DayCalendar::current());

    // The verb shown for the intent ("Move", "Decline", …).
    [[nodiscard]] QString label() const;

    template <typename Case>
    [[nodiscard]] const Case* as() const { return std::get_if<Case>(&value); }

    // The words every search drops.
    static const QStringList& filler();

private:
    struct Reading;
    static QStringList words(const QString& text);
    static bool matches(const CalEvent& event, const QStringList& words);
    static std::optional<CalEvent> target(const QString& text, const Reading& reading);
    static std::optional<Date> destination(const QString& text, const CalEvent& event, const Reading& reading);
    static Intent find(const QString& query, const Reading& reading, bool back);

    static std::optional<Intent> push(const QStringList& captures, const Reading& reading);
    static std::optional<Intent> resize(const QStringList& captures, const Reading& reading, bool by);
    static std::optional<Intent> rename(const QStringList& captures, const Reading& reading);
    static std::optional<Intent> fallBack(const Reading& reading);
};
