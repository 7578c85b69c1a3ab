#include "platform/x11/x11_window.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <cstdlib>

namespace {

xcb_connection_t* connection()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t* conn, const char* name)
{
    const auto cookie = xcb_intern_atom(conn, 0, uint16_t(strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(conn, cookie, nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return found;
}

} // namespace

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
