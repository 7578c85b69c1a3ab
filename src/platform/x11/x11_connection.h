#pragma once

#include <xcb/xcb.h>

// Kelvoy's way to the X server: Qt's own connection, where Qt runs on X11.
namespace X11 {

// Whether an X server answers at $DISPLAY, before Qt tries (which aborts when none does).
bool serverReachable();
// None on another platform.
xcb_connection_t* connection();
// The first screen's root window.
xcb_window_t root(xcb_connection_t* conn);
// The atom of a name; with `onlyIfExists`, none for a name the server does not know yet.
xcb_atom_t atom(xcb_connection_t* conn, const char* name, bool onlyIfExists = false);

} // namespace X11
