#pragma once

#include "ui/look_turn.h"
#include "week/live_week_bar.h"
#include "week/live_week_columns.h"
#include "week/week_model.h"

#include <QWidget>

#include <functional>
#include <memory>

class Defaults;
class QMenuBar;
class QTimer;
class QUndoStack;
class SlideHost;
class Store;
class Travel;

// The week window: a decorated window titled "Kelvoy" holding the application's menu bar (which
// a desktop with a global menu shows instead) and the 40-point bar over the page host, whose
// pages are live week pages. It makes its model (and the model's day slide) and
// wires model, host and slide together; all of it lives and goes with the window. Edit › Undo
// and Redo reach the window's undo stack through its `undo` and `redo` slots. The frame is kept
// under "KelvoyWeek" shortly after it changes and when the window closes, until `forgetFrame`.
class WeekWindow final : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize contentSize {1240, 800};
    static constexpr QSize minimumContent {760, 520};
    static inline const QString frameKey = QStringLiteral("KelvoyWeek");

    struct Callbacks {
        LiveWeekBar::Callbacks bar;
        LiveWeekColumns::Callbacks page;
        // Fills the window's menu bar with the application's menus; without it, or when it adds
        // none, the window has no menu bar.
        std::function<void(QMenuBar&)> menus = {};
    };
    // How the window comes forward.
    enum class Presentation {
        focus,     // activated and made the active window
        behind,    // shown without activation just below `settings`, which is raised
        front,     // shown without activation
        invisible, // screenshot mode: transparent, ignoring the mouse, far off screen, not active
    };

    WeekWindow(Store& store, Travel& travel, Defaults& defaults, Callbacks callbacks,
               WeekModel::Clock clock = &Date::now, QWidget* parent = nullptr);
    ~WeekWindow() override;

    [[nodiscard]] WeekModel& model() { return *model_; }
    [[nodiscard]] SlideHost& pages() const { return *pages_; }
    [[nodiscard]] LiveWeekBar& bar() const { return *bar_; }
    [[nodiscard]] QUndoStack& undoStack() const { return *undo_; }
    // The menu bar holding the application's menus, when the window was given them.
    [[nodiscard]] QMenuBar* menuBar() const { return menuBar_; }
    // The live page the host shows.
    [[nodiscard]] LiveWeekColumns* currentPage() const;

    void bringForward(Presentation presentation, QWidget* settings = nullptr);
    // Paints the window for the store's time of day: paper ground, light or dark controls; the
    // pages too when the look changed since the last time.
    void style();
    // Stops keeping the frame, for a window that is being replaced.
    void forgetFrame() { keepsFrame_ = false; }

    // Called once the window has closed.
    std::function<void()> onClosed = [] {};

public Q_SLOTS:
    void undo();
    void redo();

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* makePage(int index);
    void wire();
    void placeFrame();
    // A size of the content with the menu bar's height added, when the bar is in the window
    // (a global menu shows it elsewhere).
    [[nodiscard]] QSize withMenu(QSize content) const;
    void keepFrame();

    Store& store_;
    Travel& travel_;
    Defaults& defaults_;
    Callbacks callbacks_;
    std::unique_ptr<WeekModel> model_;
    LiveWeekBar* bar_ = nullptr;
    SlideHost* pages_ = nullptr;
    QUndoStack* undo_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
    // Moves and resizes come in bursts: the frame is kept once a burst is over.
    QTimer* frameSaver_ = nullptr;
    bool keepsFrame_ = false;
    LookTurn look_;
};
