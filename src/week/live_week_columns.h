#pragma once

#include "base/date.h"
#include "core/cal_event.h"
#include "reading/fold.h"
#include "reading/next_action.h"
#include "week/layout/week_layout.h"
#include "week/week_page.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class AlmanacPage;
class DaySlide;
class MonthPage;
class QStackedLayout;
class QUndoStack;
class Store;
class Travel;
class WeekModel;
class YearPage;

// One page of the week window's page host: a week page bound to the store, showing the week the
// model gives this page index, with the week on each side while it is the page the host shows
// (the day slide needs them), the hours a committed slide holds, and the fold of earlier days
// on today's page. It loads the weeks the store does not hold yet, first its own, and carries
// every change the page asks for to the store and the shell. In month and year mode it shows
// the month or year page of its index instead, with the almanac of that year once the store has
// read it (empty until then); a day opened there opens its week.
class LiveWeekColumns final : public QWidget {
    Q_OBJECT
public:
    using MoveAnswer = QCoro::Task<std::optional<QString>>;

    struct Callbacks {
        std::function<void(const CalEvent&, const NextAction&)> onAct = [](const CalEvent&, const NextAction&) {};
        std::function<void(Date, std::optional<Date>)> onCreate = [](Date, std::optional<Date>) {};
        std::function<void()> onKey = [] {};
        std::function<void(Date)> onTrip = [](Date) {};
        // Moves the event through the shell, asking whether to tell the guests (and, with no
        // `future`, whether a repeating event changes once or from now on).
        std::function<MoveAnswer(CalEvent, Date, Date, std::optional<bool> future)> move;
        // Whether only this occurrence (false) or every later one (true) is meant; none: cancelled.
        std::function<std::optional<bool>(const CalEvent&)> askSeries = [](const CalEvent&) { return false; };
    };

    // What one evaluation hands the week grid, besides the callbacks.
    struct Feed {
        QList<CalEvent> events;
        Date weekStart;
        Date now;
        int zoom = 0;
        std::optional<Fold> fold;
        std::optional<WeekLayout::Hours> hours;
        DaySlide* slide = nullptr;
    };

    // Moves made on the page are undone from `undoStack`, the window's.
    LiveWeekColumns(Store& store, Travel& travel, WeekModel& model, int index, Callbacks callbacks,
                    QUndoStack* undoStack = nullptr, QWidget* parent = nullptr);
    ~LiveWeekColumns() override;

    [[nodiscard]] int index() const { return index_; }
    [[nodiscard]] WeekPage& page() const { return *page_; }
    // The month or year page once the page has been in that mode, else none.
    [[nodiscard]] MonthPage* monthPage() const { return month_; }
    [[nodiscard]] YearPage* yearPage() const { return year_; }
    // The week, month or year page, whichever the model's mode shows.
    [[nodiscard]] QWidget* shownPage() const;
    // The year whose almanac a month or year page shows.
    [[nodiscard]] int almanacYear() const;
    // The page the host shows.
    [[nodiscard]] bool isCurrent() const;
    [[nodiscard]] Date start() const;
    // The grid's inputs as the store and the model give them now.
    [[nodiscard]] Feed feed() const;
    // Today's fold of earlier days, from the week's first day to today's start (tomorrow's when
    // today has nothing more); none on the week's first day while today has more.
    [[nodiscard]] static std::optional<Fold> foldAt(Date now, const QList<CalEvent>& visible, const Rhythm& rhythm);

    // The page's move: a copy through the store, anything else through the shell.
    MoveAnswer move(CalEvent event, Date start, Date end, bool copy, bool future);
    // Answers an invitation; a failure's sentence, else none.
    QCoro::Task<std::optional<QString>> answer(CalEvent event, QString response);

    // The weeks loading for the present start; done once they are held.
    [[nodiscard]] bool isLoading() const { return loading_; }
    // Draws the shown page again, for a look that changed.
    void restyle();

Q_SIGNALS:
    // The page was evaluated again.
    void evaluated();
    // A sentence for the page's note, which shows it: why an answer failed.
    void noteAsked(const QString& text);

private:
    void scheduleEvaluation();
    void evaluate();
    void loadIfNeeded();
    void showAlmanac();
    void adopt(AlmanacPage* page);
    QCoro::Task<> load(Date start);
    QCoro::Task<> answerTelling(CalEvent event, QString response);
    [[nodiscard]] WeekPage::Inputs pageInputs();

    Store& store_;
    Travel& travel_;
    WeekModel& model_;
    int index_;
    Callbacks callbacks_;
    WeekPage* page_ = nullptr;
    MonthPage* month_ = nullptr;
    YearPage* year_ = nullptr;
    QStackedLayout* stack_ = nullptr;
    // The year the last almanac load was for.
    std::optional<int> yearLoadedFor_;
    // The start and currentness the last load was for: a page that lands loads its strip too.
    std::optional<std::pair<Date, bool>> loadedFor_;
    bool loading_ = false;
    bool scheduled_ = false;
};
