#pragma once

#include "base/date.h"
#include "core/cal_event.h"
#include "core/calendar_shape.h"
#include "core/palette.h"
#include "core/sky.h"
#include "reading/alerts.h"
#include "reading/next_action.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QDateTimeEdit;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class Store;
class Travel;

// The card that shows one event in full: its details with the answer or action (view), its
// title and times (edit), or a confirmation (remove). Changes go to the store; a failure shows
// the store's message under the card and keeps what was entered.
class EventDetail final : public QWidget {
    Q_OBJECT
public:
    enum class Mode { view, edit, remove };

    struct Fields {
        CalEvent event;
        Date now;
        CalendarShape shape;
        NextAction action;
        std::function<void(const NextAction&)> act = [](const NextAction&) {};
        std::function<void(const QString&)> answer = [](const QString&) {};
        Mode mode = Mode::view;
        std::function<void()> done = [] {};
        std::optional<Alerts::Plan> plan;
    };

    EventDetail(Fields fields, Store& store, Travel& travel, QWidget* parent = nullptr);

    [[nodiscard]] Mode effectiveMode() const { return current_.value_or(fields_.mode); }
    [[nodiscard]] std::optional<QString> problem() const { return problem_; }
    // Who hears of a change: the one other person's short name, or the count and " people".
    [[nodiscard]] static QString toldWho(const CalEvent& event);
    // The remove mode's consequence sentence.
    [[nodiscard]] static QString consequence(const CalEvent& event, const QString& scope);
    // The save's end: never less than five minutes after the start.
    [[nodiscard]] static Date savedEnd(Date start, Date end);

    // The card's width, and the height its wrapped lines need at that width.
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    void switchTo(Mode mode);
    void leave(Mode mode);
    void addDetails();
    void addHeader();
    [[nodiscard]] QHBoxLayout* calendarLine(QWidget& header) const;
    void addAnswerOrAction();
    void addLink();
    void addAlert();
    void addPeople();
    void addNote();
    void addViewButtons();
    void addEditor();
    QDateTimeEdit* dateField(Date date, const QString& label);
    void addRemover();
    void addSeriesChoice();
    void addProblem();
    QLabel* addText(const QString& text, int points, QColor color, bool wraps = true);
    QCoro::Task<> save();
    QCoro::Task<> removeEvent();

    Fields fields_;
    Store& store_;
    Travel& travel_;
    Palette pal_;
    Sky::Phase phase_;
    QWidget* body_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    std::optional<Mode> current_;
    QString title_;
    Date start_;
    Date end_;
    bool working_ = false;
    std::optional<QString> problem_;
    QString scope_ = QStringLiteral("one");
};
