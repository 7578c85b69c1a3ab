#include "platform/x11/x11_window.h"

#include "platform/x11/x11_connection.h"

#include <QWindow>

#include <xcb/shape.h>
#include <xcb/xcb.h>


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
    xcb_change_property(conn, XCB_PROP_MODE_REPLACE, xcb_window_t(window.winId()), atom(conn, "_NET_WM_DESKTOP"),
                        XCB_ATOM_CARDINAL, 32, 1, &all);
    xcb_flush(conn);
}

void setClickThrough(QWindow& window, bool through)
{
    xcb_connection_t* conn = connection();
    if (!conn)
        return;
    const auto id = xcb_window_t(window.winId());
    if (through)
        xcb_shape_rectangles(conn, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED, id, 0, 0, 0, nullptr);
    else
        xcb_shape_mask(conn, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, id, 0, 0, XCB_PIXMAP_NONE);
    xcb_flush(conn);
}

} // namespace X11Window
