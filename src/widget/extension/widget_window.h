#pragma once

#include "platform/desktop/desktop_opener.h"
#include "widget/shared/widget_face.h"
#include "widget/shared/widget_timeline.h"

#include <QFileSystemWatcher>
#include <QPointF>
#include <QRasterWindow>
#include <QTimer>

#include <functional>
#include <optional>

// The widget on the desktop: a frameless tile kept below other windows and off the task bar,
// showing the face of the timeline's current entry. It follows widget.json, redraws at each
// entry and at the timeline's end reads the file again; a click opens the link under it.
class WidgetWindow final : public QRasterWindow {
    Q_OBJECT

public:
    struct Services {
        std::function<Date()> clock = &Date::now;
        std::function<bool()> desktopIsDark = [] { return false; };
        // Hands a link to the desktop, which passes "kelvoy" links on to Kelvoy through its
        // x-scheme-handler/kelvoy entry.
        std::function<void(const QString&)> open = [](const QString& link) {
            DesktopOpener::openLink(QUrl(link, QUrl::StrictMode));
        };
        bool rounded = true; // a compositor draws the tile's corners; without one it stays square
    };

    WidgetWindow(WidgetSize size, Services services);

    // The face now shown, as laid out for the last paint.
    [[nodiscard]] const WidgetFace& face() const { return face_; }
    [[nodiscard]] const WidgetTimeline::Timeline& timeline() const { return timeline_; }
    // Shows the timeline's entry due now, in the desktop's current style.
    void showCurrent();

Q_SIGNALS:
    // The snapshot was read again and the timeline rebuilt.
    void rebuilt();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void rebuild();
    void watchFile();
    [[nodiscard]] QString linkAt(QPointF point) const;

    WidgetSize size_;
    Services services_;
    WidgetTimeline::Timeline timeline_;
    WidgetFace face_;
    QFileSystemWatcher watcher_;
    QTimer next_;
    std::optional<QPointF> pressed_;
};
