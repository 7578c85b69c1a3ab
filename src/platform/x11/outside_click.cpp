/*
 * Reports left and right presses that land outside the program's own windows. Raw button events
 * are used where they can be had; otherwise a timer samples the pointer's buttons. Both ways end
 * in press(), which checks the position and queues the callback.
 */
#include "platform/x11/outside_click.h"

#include "platform/x11/raw_events.h"
#include "platform/x11/x11_connection.h"

#include <QCursor>
#include <QGuiApplication>
#include <QWindow>

#include <xcb/xinput.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr int pollMs = 50;
constexpr quint32 leftButton = 1;
constexpr quint32 rightButton = 3;

// xcb replies are allocated with malloc, so they are released with free, not delete.
template <typename T>
using Reply = std::unique_ptr<T, decltype(&free)>;

} // namespace

OutsideClick::OutsideClick(std::function<void()> pressed, QObject* parent)
    : QObject(parent)
    , pressed_(std::move(pressed))
{
    opcode_ = RawEvents::opcode();
    if (listensRaw()) {
        RawEvents::want(XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS);
        QCoreApplication::instance()->installNativeEventFilter(this);
        return;
    }
    connect(&poll_, &QTimer::timeout, this, &OutsideClick::poll);
    poll_.start(pollMs);
}

OutsideClick::~OutsideClick()
{
    // The polling way needs no undoing here, as the timer is a member and stops when destroyed.
    if (!listensRaw())
        return;
    QCoreApplication::instance()->removeNativeEventFilter(this);
    RawEvents::drop(XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS);
}

bool OutsideClick::outsideOwnWindows(QPoint global)
{
    const QList<QWindow*> windows = QGuiApplication::topLevelWindows();
    // Hidden windows do not count, and with no visible window at all each point is outside.
    return std::none_of(windows.begin(), windows.end(),
                        [global](const QWindow* window) { return window->isVisible() && window->geometry().contains(global); });
}

bool OutsideClick::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (!RawEvents::is(eventType, message, XCB_INPUT_RAW_BUTTON_PRESS))
        return false;
    const auto* raw = static_cast<const xcb_input_raw_button_press_event_t*>(message);
    // X reports wheel turns as buttons too, from 4 up, so scrolling does not count as a press.
    if (raw->detail == leftButton || raw->detail == rightButton)
        press();
    return false;
}

// Without raw events a press shows only while the button is held: sampling misses a tap.
void OutsideClick::poll()
{
    xcb_connection_t* conn = X11::connection();
    if (!conn)
        return;
    const Reply<xcb_query_pointer_reply_t> reply(
        xcb_query_pointer_reply(conn, xcb_query_pointer(conn, X11::root(conn)), nullptr), free);
    // Buttons 1 and 3 are left and right, as in the raw case. A failed query counts as no button
    // held.
    const bool down = reply && (reply->mask & (XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_3));
    // Only the change from up to down counts: a button held for 200 ms is seen in about four
    // samples but reported once.
    if (down && !wasDown_)
        press();
    wasDown_ = down;
}

void OutsideClick::press()
{
    // The place is asked for now, while the callback waits for the event loop, so what it closes
    // is not destroyed in the middle of this call.
    if (outsideOwnWindows(QCursor::pos()))
        QMetaObject::invokeMethod(this, [this] { pressed_(); }, Qt::QueuedConnection);
}
