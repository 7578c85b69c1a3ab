/*
 * Asks the X server whether a compositing manager runs, by looking for an owner of the selection
 * that such a manager holds for screen 0.
 */
#include "widget/extension/desktop_look.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <memory>

namespace DesktopLook {

bool composited()
{
    // Null when the application does not run on X11.
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return false;
    xcb_connection_t* connection = x11->connection();
    const QByteArray name = "_NET_WM_CM_S0";
    // The 1 asks for an existing atom only, so an unknown name gives none instead of being
    // created. The caller owns xcb replies and releases them with `free`.
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, uint16_t(name.size()), name.constData()), nullptr),
        &free);
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return false;
    const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&free)> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr), &free);
    return owner && owner->owner != XCB_NONE;
}

} // namespace DesktopLook
