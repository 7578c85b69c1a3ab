#pragma once

#include <xcb/xcb.h>

#include <memory>
#include <optional>

// Kelvoy's way to the X server: Qt's own connection, where Qt runs on X11.
namespace X11 {

// A connection of Kelvoy's own to the X server at $DISPLAY, made before Qt tries (which aborts
// when none answers), or none when no server answers. The caller keeps it until Qt has connected:
// an X server whose last client leaves resets itself, and Qt's connection would wait for that.
struct Disconnect {
    void operator()(xcb_connection_t* conn) const { xcb_disconnect(conn); }
};
using Probe = std::unique_ptr<xcb_connection_t, Disconnect>;
Probe probeServer();
// None on another platform.
xcb_connection_t* connection();
// The first screen's root window.
xcb_window_t root(xcb_connection_t* conn);
// The atom of a name; with `onlyIfExists`, none for a name the server does not know yet.
xcb_atom_t atom(xcb_connection_t* conn, const char* name, bool onlyIfExists = false);
// The first key that types a keysym on the server's keyboard; none when no key does.
std::optional<xcb_keycode_t> keycode(xcb_connection_t* conn, xcb_keysym_t sym);

// The selection a compositing manager of the first screen owns while it runs.
inline constexpr const char* compositorSelection = "_NET_WM_CM_S0";
// Whether one runs now, as the X server answers; false without X11.
bool compositorRuns();

} // namespace X11
