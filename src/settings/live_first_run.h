#pragma once

#include "core/cal_info.h"
#include "settings/first_run_view.h"
#include "shell/login_item.h"

#include <QWidget>

#include <functional>
#include <optional>

class CalendarConnections;
class Store;

// The welcome window's content bound to the live store: it keeps the walk-through's step, the
// Google sign-in under way and its problem, and the login item's state; reads everything else
// from the store whenever it changes; and carries out the buttons.
class LiveFirstRun final : public QWidget {
    Q_OBJECT
public:
    struct Parts {
        Store& store;
        CalendarConnections& connections;
        const LoginItem& loginItem;
        // "Open the week" was pressed.
        std::function<void()> onDone;
    };

    explicit LiveFirstRun(Parts parts, QWidget* parent = nullptr);

    [[nodiscard]] FirstRunView& view() { return *view_; }
    [[nodiscard]] FirstRunView::Step step() const { return step_; }
    // The calendars the summary counts: neither holidays, birthdays nor copies, and not hidden.
    static int shownCalendars(const QList<CalInfo>& calendars, const QSet<QString>& hidden);

private:
    void redrawSoon();
    void redraw();
    [[nodiscard]] FirstRunView::Fields fields();
    void google();
    void next();
    void setLogin(bool on);

    Parts parts_;
    FirstRunView::Step step_ = FirstRunView::Step::welcome;
    LoginItem::Status loginStatus_;
    bool login_;
    bool googleBusy_ = false;
    std::optional<QString> googleProblem_;
    bool connected_ = false;
    bool redrawPending_ = false;
    FirstRunView* view_;
};
