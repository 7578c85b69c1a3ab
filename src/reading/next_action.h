#pragma once

#include "base/date.h"
#include "core/cal_event.h"
#include "core/join_engine.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QUrl>

#include <optional>
#include <type_traits>
#include <variant>

// What an event's main button does right now, and its words.
class NextAction final {
public:
    struct Join {
        MeetingLink link;
        bool hot = false;    // due now
        bool joined = false;
        bool operator==(const Join&) const = default;
    };
    struct Leave {
        Date by;
        QString place;
        bool hot = false;
        bool late = false;   // the leave-by time has passed
        bool operator==(const Leave&) const = default;
    };
    struct Directions {
        QString place;
        bool operator==(const Directions&) const = default;
    };
    struct CallIn {
        QUrl url;
        bool operator==(const CallIn&) const = default;
    };
    struct Open {
        QUrl url;
        bool operator==(const Open&) const = default;
    };
    struct Answer {
        bool operator==(const Answer&) const = default;
    };
    struct None {
        bool operator==(const None&) const = default;
    };
    using Value = std::variant<Join, Leave, Directions, CallIn, Open, Answer, None>;

    NextAction() = default;
    template <typename Case>
        requires std::is_constructible_v<Value, Case> && (!std::is_same_v<std::decay_t<Case>, NextAction>)
    NextAction(Case value) : value_(std::move(value))
    {
    }

    // The decision for an event, given the moment, the answers given here (event id to answer),
    // the calls already joined, the event's call link and its leave-by time.
    static NextAction decide(const CalEvent& event, Date now, const QHash<QString, QString>& answered,
                             const QSet<QString>& joined, const std::optional<MeetingLink>& link,
                             std::optional<Date> leaveBy);

    [[nodiscard]] const Value& value() const { return value_; }
    template <typename Case>
    [[nodiscard]] const Case* as() const { return std::get_if<Case>(&value_); }
    template <typename Case>
    [[nodiscard]] bool is() const { return std::holds_alternative<Case>(value_); }

    // The button's words; empty for none.
    [[nodiscard]] QString label() const;

    bool operator==(const NextAction&) const = default;

private:
    Value value_ = None{};
};
