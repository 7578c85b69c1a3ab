#pragma once

#include "core/cal_event.h"
#include "panel/event_detail.h"

#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

// The list in a More chip's popover: the hidden events by start time and title; picking one
// shows its detail, with a way back to the list. Nothing here closes the popover.
class MoreList final : public QWidget {
    Q_OBJECT
public:
    using MakeDetail = std::function<QWidget*(EventDetail::Fields, QWidget* parent)>;
    struct Fields {
        QList<CalEvent> events;
        Date now;
        std::function<CalendarShape(const CalEvent&)> shape;
        std::function<NextAction(const CalEvent&)> action;
        std::function<void(const CalEvent&, const NextAction&)> onAct = [](const CalEvent&, const NextAction&) {};
        std::function<void(const CalEvent&, const QString&)> onAnswer = [](const CalEvent&, const QString&) {};
    };

    MoreList(Fields fields, MakeDetail makeDetail, QWidget* parent = nullptr);

    // The width of the start times' column: 44 points, or the widest start time when wider.
    [[nodiscard]] static double timeColumn(const QList<CalEvent>& events);
    // The list's height for a count of events: 28 a row and 32 more, at most 420.
    [[nodiscard]] static int listHeight(int count);
    [[nodiscard]] std::optional<CalEvent> picked() const { return picked_; }
    void pick(const std::optional<CalEvent>& event);

Q_SIGNALS:
    void contentChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void dropContent();
    void showList();
    void showDetail(const CalEvent& event);

    Fields fields_;
    MakeDetail makeDetail_;
    std::optional<CalEvent> picked_;
    QVBoxLayout* column_;
    QWidget* content_ = nullptr;
};
