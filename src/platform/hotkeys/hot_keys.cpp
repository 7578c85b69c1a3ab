/*
 * Turns keys into passive grabs on the X11 root window and turns the grabbed presses back into
 * calls. Registration stores the action under its identifier, maps the key to a keysym and then a
 * keycode, and asks the server for the grab. The native event filter later matches incoming key
 * events against the recorded keycodes and queues whatever action the identifier then holds.
 */
#include "platform/hotkeys/hot_keys.h"

#include "platform/x11/x11_connection.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <array>
#include <cstdlib>

namespace {

constexpr quint16 controlAlt = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;
// CapsLock and NumLock change the modifier state the server matches grabs against.
constexpr quint16 lockMasks = XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2;
constexpr std::array<quint16, 4> variants{0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2, lockMasks};

// Null before the application object exists or when Qt runs on another platform, such as Wayland;
// registration then reports unsupported.
xcb_connection_t* connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t rootWindow(xcb_connection_t* c)
{
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

// X keysyms of the keys used here: lowercase Latin letters and the space bar.
std::optional<xcb_keysym_t> keysym(int key)
{
    // Qt numbers letters as uppercase ASCII, so the offset is rebased: Qt::Key_C is 2 past
    // Qt::Key_A and gives 'a' + 2 = 'c'.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return xcb_keysym_t(key - Qt::Key_A + 'a');
    if (key == Qt::Key_Space)
        return xcb_keysym_t(' ');
    return std::nullopt;
}

// Grabs every lock variant; when the server refuses one, releases the others so the key is
// either wholly ours or not at all.
bool grab(xcb_connection_t* c, xcb_keycode_t code)
{
    const xcb_window_t root = rootWindow(c);
    bool refused = false;
    for (const quint16 extra : variants) {
        // The checked form lets xcb_request_check wait for the server's verdict on this very
        // request, instead of the refusal turning up later in the event queue.
        const auto cookie = xcb_grab_key_checked(c, 1, root, controlAlt | extra, code,
                                                 XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        if (xcb_generic_error_t* error = xcb_request_check(c, cookie)) {
            refused = true;
            std::free(error);
        }
    }
    if (refused) {
        // Releasing a combination this client does not hold does nothing, so there is no need to
        // track which grabs succeeded.
        for (const quint16 extra : variants)
            xcb_ungrab_key(c, code, root, controlAlt | extra);
        xcb_flush(c);
    }
    return !refused;
}

} // namespace

HotKeys& HotKeys::shared()
{
    static HotKeys* keys = new HotKeys;
    return *keys;
}

HotKeys::Outcome HotKeys::registerKey(quint32 identifier, int key, std::function<void()> action)
{
    installIfNeeded();
    actions_.insert(identifier, std::move(action));
    xcb_connection_t* c = connection();
    const auto sym = keysym(key);
    const auto code = c && sym ? X11::keycode(c, *sym) : std::nullopt;
    if (!code) {
        refs_.append(std::nullopt);
        return Outcome::unsupported;
    }
    const bool grabbed = grab(c, *code);
    refs_.append(grabbed ? std::optional(Grab{identifier, *code}) : std::nullopt);
    return grabbed ? Outcome::registered : Outcome::inUse;
}

void HotKeys::installIfNeeded()
{
    if (installed_ || !qGuiApp)
        return;
    installed_ = true;
    qGuiApp->installNativeEventFilter(this);
}

bool HotKeys::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit only marks events sent by another client, so it is masked off before comparing.
    const quint8 type = event->response_type & 0x7f;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
        return false;
    const auto* key = static_cast<const xcb_key_press_event_t*>(message);
    // The low byte holds the modifiers, the bits above it mouse buttons. With both locks on, 0x1e
    // becomes 0x0c and matches; with Shift held as well, 0x0d remains and does not.
    if ((key->state & 0xff & ~lockMasks) != controlAlt)
        return false;
    for (const auto& ref : refs_) {
        if (!ref || ref->keycode != key->detail)
            continue;
        if (type == XCB_KEY_PRESS) {
            // The action is looked up when the queued call runs, so a replacement made in between
            // is the one used.
            QMetaObject::invokeMethod(this, [this, id = ref->identifier] {
                if (const auto action = actions_.value(id))
                    action();
            }, Qt::QueuedConnection);
        }
        // Releases are swallowed too, so Qt sees neither half of a hot key.
        return true;
    }
    return false;
}
