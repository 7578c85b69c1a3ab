/*
 * Changes window properties and shapes by talking to the X server directly. Each public function
 * fetches Qt's connection, returns at once without one, sends its requests for the window's native
 * id and flushes. The task bar and pager settings share setState, which rewrites the window's
 * state list and also asks the window manager for the change.
 */
#include "platform/x11/x11_window.h"

#include "platform/x11/x11_connection.h"

#include <QWindow>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

using X11::atom;
using X11::connection;

namespace X11Window {

void showOnAllDesktops(QWindow& window)
{
    xcb_connection_t* conn = connection();
    if (!conn)
        return;
    // 0xFFFFFFFF is "all desktops" in the window-manager conventions.
    const quint32 all = 0xFFFFFFFF;
    // Calling winId creates the native window if there is none yet, so the property can be set
    // before the window is shown.
    xcb_change_property(conn, XCB_PROP_MODE_REPLACE, xcb_window_t(window.winId()), atom(conn, "_NET_WM_DESKTOP"),
                        XCB_ATOM_CARDINAL, 32, 1, &all);
    // Requests wait in xcb's buffer; without the flush the change could sit there until something
    // else sends it.
    xcb_flush(conn);
}

void setClickThrough(QWindow& window, bool through)
{
    xcb_connection_t* conn = connection();
    if (!conn)
        return;
    const auto id = xcb_window_t(window.winId());
    // An input shape of zero rectangles leaves no spot that takes the pointer. A mask of none
    // removes the shape, and the whole window takes clicks again.
    if (through)
        xcb_shape_rectangles(conn, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED, id, 0, 0, 0, nullptr);
    else
        xcb_shape_mask(conn, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, id, 0, 0, XCB_PIXMAP_NONE);
    xcb_flush(conn);
}

namespace {

// The window's _NET_WM_STATE atoms as it holds them now.
std::vector<xcb_atom_t> states(xcb_connection_t* conn, xcb_window_t id, xcb_atom_t property)
{
    // The length of 64 counts four-byte units, so up to 64 atoms are read.
    const xcb_get_property_cookie_t cookie = xcb_get_property(conn, 0, id, property, XCB_ATOM_ATOM, 0, 64);
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(conn, cookie, nullptr), &std::free);
    if (!reply || reply->format != 32)
        return {};
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    // The value length is in bytes and an atom takes four: 12 bytes make three atoms.
    return {atoms, atoms + xcb_get_property_value_length(reply.get()) / 4};
}

// Sets or clears one _NET_WM_STATE atom: on the window itself, for a window manager that reads
// it as the window maps, and by a request, for one that already manages it.
void setState(QWindow& window, const char* name, bool on)
{
    xcb_connection_t* conn = connection();
    if (!conn)
        return;
    const auto id = xcb_window_t(window.winId());
    const xcb_atom_t property = atom(conn, "_NET_WM_STATE");
    const xcb_atom_t state = atom(conn, name);
    std::vector<xcb_atom_t> held = states(conn, id, property);
    // Erasing first keeps the atom from appearing twice when it was already held. The other states
    // must stay in the list, since the write below replaces the whole property: from A and S,
    // switching S off writes back A alone.
    std::erase(held, state);
    if (on)
        held.push_back(state);
    xcb_change_property(conn, XCB_PROP_MODE_REPLACE, id, property, XCB_ATOM_ATOM, 32, quint32(held.size()), held.data());
    xcb_client_message_event_t request {};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = id;
    request.type = property;
    request.data.data32[0] = on ? 1 : 0; // add or remove
    request.data.data32[1] = state;
    request.data.data32[3] = 1; // from an application
    // Window managers listen for such requests on the root window under these two masks, so the
    // event goes there and names the real window in its own field.
    xcb_send_event(conn, 0, X11::root(conn), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(conn);
}

} // namespace

void setSkipTaskbar(QWindow& window, bool skip)
{
    setState(window, "_NET_WM_STATE_SKIP_TASKBAR", skip);
}

void setSkipPager(QWindow& window, bool skip)
{
    setState(window, "_NET_WM_STATE_SKIP_PAGER", skip);
}

void setBoundingShape(QWindow& window, const std::optional<QRegion>& region)
{
    xcb_connection_t* conn = connection();
    if (!conn)
        return;
    const auto id = xcb_window_t(window.winId());
    // No region and an empty region differ: the first removes the shape, while the second sends
    // zero rectangles and leaves nothing of the window visible.
    if (!region) {
        xcb_shape_mask(conn, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, id, 0, 0, XCB_PIXMAP_NONE);
    } else {
        std::vector<xcb_rectangle_t> rectangles;
        for (const QRect& r : *region)
            rectangles.push_back({qint16(r.x()), qint16(r.y()), quint16(r.width()), quint16(r.height())});
        xcb_shape_rectangles(conn, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_UNSORTED, id, 0, 0,
                             quint32(rectangles.size()), rectangles.data());
    }
    xcb_flush(conn);
}

} // namespace X11Window
