#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRectF>
#include <functional>
#include <memory>

class FloatingPanel;
class PointerMotion;
class IslandAside;

// Follows the pointer while the island shows: steps the card aside when the pointer comes near
// and back when it leaves, lights the button under it, and lets clicks fall through the window
// everywhere but on its two buttons. X11 tells a window nothing of the pointer moving over other
// programs, so the watcher follows the desktop's raw pointer motion (sampling only where that
// is missing).
class IslandWatcher final : public QObject {
    Q_OBJECT
public:
    // Where the pointer is, relative to the island: over it (or, once aside, near its strip),
    // and over either button.
    struct Hover {
        bool over = false;
        bool overRemove = false;
        bool overAction = false;
        bool operator==(const Hover&) const = default;
    };

    IslandWatcher(FloatingPanel* panel, IslandAside* aside, QObject* parent = nullptr);
    ~IslandWatcher() override;

    // Starts following the pointer and takes over the aside state's measurement callback: the first
    // measurement only marks the island placed, later ones follow with animation.
    void start();
    void stop();
    void follow(bool animated);
    [[nodiscard]] bool placed() const { return placed_; }

    // The pointer given in the view's coordinates.
    static Hover hover(QPointF pointer, QSizeF panelSize, const IslandAside& aside);

    // Where the pointer is on screen; the real cursor unless a test says otherwise.
    std::function<QPoint()> pointer;

private:
    QPointer<FloatingPanel> panel_;
    QPointer<IslandAside> aside_;
    std::unique_ptr<PointerMotion> motion_;
    bool placed_ = false;
};
