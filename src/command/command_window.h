#pragma once

#include "base/date.h"
#include "command/command_bar.h"
#include "command/intent.h"
#include "command/phrase.h"
#include "core/cal_event.h"
#include "ui/floating_panel.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class CommandAlerts;
class OutsideClick;
class CommandView;
class Store;

// The command bar's window and what it carries out: it opens the bar in a keyable floating
// panel that closes as soon as it loses the keyboard or a press lands outside Kelvoy's windows,
// adds a typed event (offering "Try Again" when that fails) and performs a typed change through
// the store, asking its questions first.
class CommandWindow final : public QObject {
    Q_OBJECT
public:
    // The level of modal panels, below the today panel.
    static constexpr int level = 8;

    // What the bar reaches beyond the store.
    struct Host {
        // Shows a found event: the week window on its day.
        std::function<void(const CalEvent&)> openEvent = [](const CalEvent&) {};
        std::function<void()> copyFreeTime = [] {};
        // The surface refresh after a change.
        std::function<void()> refresh = [] {};
        // The user's working hours, where the overlap check looks for a free start.
        std::function<CommandBar::WorkHours()> hours = [] { return CommandBar::WorkHours{}; };
        // Screenshot mode: the bar opens where nobody sees it, without the keyboard.
        std::function<bool()> unseen = [] { return false; };
    };

    CommandWindow(Store& store, CommandAlerts& alerts, Host host, QObject* parent = nullptr);
    ~CommandWindow() override;

    // Opens the bar, replacing any open one; `at` and `until` are a slot picked before.
    void showCommand(std::optional<Date> at = std::nullopt, std::optional<Date> until = std::nullopt,
                     const QString& text = {});
    void close();
    [[nodiscard]] FloatingPanel* panel() const { return panel_; }
    [[nodiscard]] CommandView* view() const;

    QCoro::Task<> perform(Intent intent);
    // Adds the phrase's event; on failure offers to open the bar again on the same slot.
    QCoro::Task<> add(Phrase phrase, std::optional<Date> at, std::optional<Date> until);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    [[nodiscard]] CommandView* makeView(std::optional<Date> at, std::optional<Date> until, const QString& text);
    QCoro::Task<std::optional<QString>> carryOut(const Intent& intent);
    QCoro::Task<std::optional<QString>> cancel(const CalEvent& event);
    QCoro::Task<std::optional<QString>> push(const Intent::Push& push);

    Store& store_;
    CommandAlerts& alerts_;
    Host host_;
    QPointer<FloatingPanel> panel_;
    std::unique_ptr<OutsideClick> outsideClick_;
};
