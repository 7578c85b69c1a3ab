#include "ui/floating_panel.h"

#include "platform/x11/x11_window.h"
#include "ui/drawn_shape.h"

#include <QCursor>
#include <QWindow>

#include <cmath>

FloatingPanel::FloatingPanel(QSizeF size, bool keyable, QWidget* parent)
    : QWidget(parent)
    , keyable_(keyable)
    , shape_(new DrawnShape(*this))
{
    Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;
    if (!keyable_)
        flags |= Qt::WindowDoesNotAcceptFocus;
    setWindowFlags(flags);
    setAttribute(Qt::WA_ShowWithoutActivating, !keyable_);
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    // Qt shows tooltips only in the active window, which a panel that takes no focus never is.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setGeometry(QRect(QPoint(0, 0), size.toSize()));
    // Made now, so what is set of it before it first shows reaches the X server.
    winId();
}

void FloatingPanel::reshape()
{
    shape_->redraw();
}

// A window manager reads these as the window maps, and drops them as it unmaps: they are given
// again at every showing, which comes before the mapping.
void FloatingPanel::showEvent(QShowEvent* event)
{
    if (QWindow* window = windowHandle()) {
        X11Window::showOnAllDesktops(*window);
        X11Window::setSkipTaskbar(*window, true);
        X11Window::setSkipPager(*window, true);
    }
    QWidget::showEvent(event);
}

void FloatingPanel::setIgnoresMouseEvents(bool ignore)
{
    if (ignoresMouse_ == ignore)
        return;
    ignoresMouse_ = ignore;
    if (QWindow* window = windowHandle())
        X11Window::setClickThrough(*window, ignore);
}

void FloatingPanel::orderFrontRegardless()
{
    show();
    raise();
}

std::optional<ScreenInfo> FloatingPanel::screenUnderMouse()
{
    return screenUnder(QPointF(QCursor::pos()), ScreenInfo::all(), ScreenInfo::main());
}

std::optional<ScreenInfo> FloatingPanel::screenUnder(QPointF pointer, const QList<ScreenInfo>& screens,
                                                     const std::optional<ScreenInfo>& main)
{
    // Half-open edges: a pointer on the line between two screens belongs to the one it enters.
    for (const ScreenInfo& screen : screens) {
        const QRectF& f = screen.frame;
        if (pointer.x() >= f.left() && pointer.x() < f.right() && pointer.y() >= f.top() && pointer.y() < f.bottom())
            return screen;
    }
    return main;
}

QPointF FloatingPanel::hangingOrigin(const ScreenInfo& screen, QSizeF size)
{
    const qreal top = screen.topInset > 0 ? screen.frame.top() : screen.available.top();
    // std::round takes halves away from zero.
    const qreal x = std::round(screen.frame.center().x() - size.width() / 2);
    return { x, top };
}

void FloatingPanel::hangFromTop(const std::optional<ScreenInfo>& screen)
{
    const std::optional<ScreenInfo> target = screen ? screen : ScreenInfo::main();
    if (!target)
        return;
    move(hangingOrigin(*target, QSizeF(size())).toPoint());
}
