#include "platform/x11/outside_click.h"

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

template <typename T>
using Reply = std::unique_ptr<T, decltype(&free)>;

xcb_window_t rootWindow(xcb_connection_t* conn)
{
    return xcb_setup_roots_iterator(xcb_get_setup(conn)).data->root;
}

// XInput 2.0 or later, which raw events need; none when the server lacks it.
quint8 rawOpcode(xcb_connection_t* conn)
{
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(conn, &xcb_input_id);
    if (!extension || !extension->present)
        return 0;
    const auto cookie = xcb_input_xi_query_version(conn, 2, 2);
    const Reply<xcb_input_xi_query_version_reply_t> reply(xcb_input_xi_query_version_reply(conn, cookie, nullptr), free);
    return reply && reply->major_version >= 2 ? extension->major_opcode : 0;
}

} // namespace

OutsideClick::OutsideClick(std::function<void()> pressed, QObject* parent)
    : QObject(parent)
    , pressed_(std::move(pressed))
{
    if (xcb_connection_t* conn = X11::connection())
        opcode_ = rawOpcode(conn);
    if (listensRaw()) {
        selectRaw(true);
        QCoreApplication::instance()->installNativeEventFilter(this);
        return;
    }
    connect(&poll_, &QTimer::timeout, this, &OutsideClick::poll);
    poll_.start(pollMs);
}

OutsideClick::~OutsideClick()
{
    if (!listensRaw())
        return;
    QCoreApplication::instance()->removeNativeEventFilter(this);
    selectRaw(false);
}

// Raw events come to the root window only. The toolkit shares this connection and keeps its own
// device-state events on the root window under the same device selection, so they stay in the
// mask whether the raw presses are on or off.
void OutsideClick::selectRaw(bool on)
{
    xcb_connection_t* conn = X11::connection();
    const quint32 kept = XCB_INPUT_XI_EVENT_MASK_HIERARCHY | XCB_INPUT_XI_EVENT_MASK_DEVICE_CHANGED
        | XCB_INPUT_XI_EVENT_MASK_PROPERTY;
    struct {
        xcb_input_event_mask_t head;
        quint32 mask;
    } mask{{XCB_INPUT_DEVICE_ALL, 1}, kept | (on ? quint32(XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS) : 0u)};
    xcb_input_xi_select_events(conn, rootWindow(conn), 1, &mask.head);
    xcb_flush(conn);
}

bool OutsideClick::outsideOwnWindows(QPoint global)
{
    const QList<QWindow*> windows = QGuiApplication::topLevelWindows();
    return std::none_of(windows.begin(), windows.end(),
                        [global](const QWindow* window) { return window->isVisible() && window->geometry().contains(global); });
}

bool OutsideClick::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_GE_GENERIC)
        return false;
    const auto* generic = static_cast<const xcb_ge_generic_event_t*>(message);
    if (generic->extension != opcode_ || generic->event_type != XCB_INPUT_RAW_BUTTON_PRESS)
        return false;
    const auto* raw = static_cast<const xcb_input_raw_button_press_event_t*>(message);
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
        xcb_query_pointer_reply(conn, xcb_query_pointer(conn, rootWindow(conn)), nullptr), free);
    const bool down = reply && (reply->mask & (XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_3));
    if (down && !wasDown_)
        press();
    wasDown_ = down;
}

void OutsideClick::press()
{
    if (outsideOwnWindows(QCursor::pos()))
        QMetaObject::invokeMethod(this, [this] { pressed_(); }, Qt::QueuedConnection);
}
