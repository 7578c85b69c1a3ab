#pragma once

#include "platform/statusitem/status_item.h"

class QSystemTrayIcon;

// The tray item where no StatusNotifierWatcher runs: Qt's tray icon (XEmbed). It has no room
// for a text beside the image, so the text joins the tooltip.
class TrayIconStatusItem final : public StatusItem {
    Q_OBJECT
public:
    TrayIconStatusItem();
    ~TrayIconStatusItem() override;

    void setImage(const QImage& image) override;
    void setTitle(const QString& text, bool bold) override;
    void setToolTip(const QString& text) override;
    void setMenu(QMenu* menu) override;
    [[nodiscard]] std::optional<QRect> buttonFrame() const override;
    [[nodiscard]] bool squeezesImages() const override { return true; }
    [[nodiscard]] bool isShowing() const override;

private:
    void showToolTip();

    QSystemTrayIcon* icon_;
};
