#pragma once

#include "settings/live_first_run.h"

#include <QWidget>

#include <functional>

// The welcome window: 560 by 520 points, not resizable, centred, in the palette of the store's
// minute. On a screen without room for that (a small one, or a scaled one) it takes the room
// there is and its content scrolls, so that its title bar and its last line stay in reach. It is
// made when shown and goes when closed; `onClose` hears of the close, which the shell records.
class WelcomeWindow final : public QWidget {
    Q_OBJECT
public:
    explicit WelcomeWindow(LiveFirstRun::Parts parts, QWidget* parent = nullptr);

    std::function<void()> onClose;

    void present();
    // Paints the window in the palette of the store's minute: paper ground, dark or light.
    void restyle();

    [[nodiscard]] LiveFirstRun& content() { return *content_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    const Store& store_;
    LiveFirstRun* content_;
};
