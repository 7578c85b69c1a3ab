#pragma once

#include "platform/screen/screen_info.h"

#include <QSizeF>
#include <QWidget>

#include <optional>

class DrawnShape;

// A small frameless window that floats above other programs' windows on every workspace: the
// today panel, the command bar, the trip review and the island. Clicking it never activates
// Kelvoy; it takes the keyboard only when made keyable. Its background is clear, so its view
// draws its own shape, and the window is cut to it where no compositor runs. It stays out of the
// task bar and the pager.
class FloatingPanel : public QWidget {
    Q_OBJECT
public:
    // The level above the status bar's (25), where every panel starts.
    static constexpr int defaultLevel = 26;

    FloatingPanel(QSizeF size, bool keyable, QWidget* parent = nullptr);

    [[nodiscard]] bool keyable() const { return keyable_; }
    [[nodiscard]] bool canBecomeKey() const { return keyable_; }

    // The stacking level as the shell ranks its panels (8, 26, 101); X11 knows only "above",
    // so it is kept for the shell's own decisions.
    [[nodiscard]] int level() const { return level_; }
    void setLevel(int level) { level_ = level; }

    // Whether the window manager should draw a shadow; the island has none.
    [[nodiscard]] bool hasShadow() const { return hasShadow_; }
    void setHasShadow(bool shadow) { hasShadow_ = shadow; }

    // Lets clicks fall through to whatever lies under the panel, or takes them again.
    void setIgnoresMouseEvents(bool ignore);
    [[nodiscard]] bool ignoresMouseEvents() const { return ignoresMouse_; }

    // The view's outline changed without a change of size (an animation of its shape).
    void reshape();

    // Shows the panel in front without taking focus from the active program.
    void orderFrontRegardless();

    // The first screen whose frame holds the pointer, in the system's order; else the main
    // screen (none when there is no screen at all).
    static std::optional<ScreenInfo> screenUnderMouse();
    static std::optional<ScreenInfo> screenUnder(QPointF pointer, const QList<ScreenInfo>& screens,
                                                 const std::optional<ScreenInfo>& main);

    // Centres the panel on the screen (the main screen when none is given) and hangs it from
    // the screen's top: from the frame's top edge on a screen with a camera housing, else from
    // the top of its available area. Does nothing without a screen.
    void hangFromTop(const std::optional<ScreenInfo>& screen);
    static QPointF hangingOrigin(const ScreenInfo& screen, QSizeF size);

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool keyable_;
    int level_ = defaultLevel;
    bool hasShadow_ = true;
    bool ignoresMouse_ = false;
    DrawnShape* shape_;
};
