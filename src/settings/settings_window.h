#pragma once

#include "settings/settings_view.h"

#include <QWidget>

#include <functional>

// The settings window: made once and kept; closing it only hides it and tells `onClose` (the
// shell applies the task-bar setting then). It opens on the stored page every time it is shown,
// keeps its frame (saved when it closes) under the setting "KelvoySettings" and has no maximise button.
class SettingsWindow final : public QWidget {
    Q_OBJECT
public:
    explicit SettingsWindow(SettingsView::Parts parts, QWidget* parent = nullptr);

    std::function<void()> onClose;

    // Shows the window on the page stored under "settingsPage" and brings it to the front.
    void present();
    // The same, where nobody sees it (screenshot mode).
    void presentUnseen();
    // Paints the window in the palette of the store's minute: paper ground, dark or light.
    void restyle();

    [[nodiscard]] SettingsView& view() { return *view_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void saveFrame();

    Defaults& defaults_;
    SettingsView* view_;
};
