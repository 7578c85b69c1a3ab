#pragma once

#include "base/date.h"
#include "core/cal_event.h"
#include "platform/screen/screen_info.h"
#include "reading/away.h"
#include "ui/floating_panel.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class LiveAway;
class Store;

// The trip review's window: a keyable floating panel around the trip card, hung in the upper
// part of the screen under the pointer. It closes on its card's done or close button, when an
// event is opened, or when it loses the keyboard, unless an alert of the card is up then.
class AwayWindow final : public QObject {
    Q_OBJECT
public:
    // The level of modal panels, below the today panel.
    static constexpr int level = 8;

    // `openEvent` shows an event of the trip elsewhere once the review has closed.
    AwayWindow(Store& store, std::function<void(const CalEvent&)> openEvent, QObject* parent = nullptr);
    ~AwayWindow() override;

    // The trip around `day`, else the one the user is on now; none when there is neither.
    [[nodiscard]] static std::optional<Away> tripFor(const Store& store, std::optional<Date> day);
    // How high the card's lists may stand on the screen: 0.8 of its usable height less the
    // card's own parts, never under 160.
    [[nodiscard]] static qreal maxListHeight(const std::optional<ScreenInfo>& screen);

    // Shows the trip's review, replacing an open one.
    void showAway(const Away& away);
    void hideAway();
    [[nodiscard]] FloatingPanel* panel() const { return panel_; }
    [[nodiscard]] LiveAway* view() const;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void done(const Away& away);

    Store& store_;
    std::function<void(const CalEvent&)> openEvent_;
    QPointer<FloatingPanel> panel_;
};
