/*
 * Looks up the keycode for Escape once, asks for raw key presses and compares each one with it as
 * the events pass through the native filter. keycode_ doubles as the sign that the watch is set
 * up: 0 is no valid X keycode, so it marks a watch that never subscribed.
 */
#include "platform/x11/escape_press.h"

#include "platform/x11/raw_events.h"
#include "platform/x11/x11_connection.h"

#include <QCoreApplication>

#include <xcb/xinput.h>

namespace {

constexpr xcb_keysym_t escapeSym = 0xff1b;

} // namespace

EscapePress::EscapePress(std::function<void()> pressed, QObject* parent)
    : QObject(parent)
    , pressed_(std::move(pressed))
{
    xcb_connection_t* conn = X11::connection();
    if (!conn || RawEvents::opcode() == 0)
        return;
    keycode_ = X11::keycode(conn, escapeSym).value_or(0);
    if (!listens())
        return;
    RawEvents::want(XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

EscapePress::~EscapePress()
{
    // Only a watch that subscribed may give up its share, so that each drop matches a want.
    if (!listens())
        return;
    QCoreApplication::instance()->removeNativeEventFilter(this);
    RawEvents::drop(XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS);
}

// The report comes on a later turn of the event loop: what it closes may own this watch.
bool EscapePress::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (!RawEvents::is(eventType, message, XCB_INPUT_RAW_KEY_PRESS))
        return false;
    const auto* raw = static_cast<const xcb_input_raw_key_press_event_t*>(message);
    // With this as the context, a queued call is discarded if the watch is destroyed first.
    if (raw->detail == keycode_)
        QMetaObject::invokeMethod(this, [this] { pressed_(); }, Qt::QueuedConnection);
    return false;
}
