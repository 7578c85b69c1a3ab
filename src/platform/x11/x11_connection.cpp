/*
 * Wraps the X server calls the rest of the platform code shares: connecting, finding the root
 * window, and looking up atoms, keys and the compositor. Apart from the probe, the work runs over
 * the connection Qt owns, so callers must not close it. Lookups wait for the server's reply and
 * free it here.
 */
#include "platform/x11/x11_connection.h"

#include <QGuiApplication>

#include <xcb/xcb_keysyms.h>

#include <cstdlib>
#include <cstring>

namespace X11 {

Probe probeServer()
{
    Probe probe(xcb_connect(nullptr, nullptr));
    // xcb_connect returns an object even when it fails, so the error has to be asked for; reset
    // then disconnects it, which also frees it.
    if (xcb_connection_has_error(probe.get()) != 0)
        probe.reset();
    return probe;
}

xcb_connection_t* connection()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t root(xcb_connection_t* conn)
{
    return xcb_setup_roots_iterator(xcb_get_setup(conn)).data->root;
}

xcb_atom_t atom(xcb_connection_t* conn, const char* name, bool onlyIfExists)
{
    const auto cookie = xcb_intern_atom(conn, onlyIfExists ? 1 : 0, uint16_t(strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(conn, cookie, nullptr);
    // A name unknown to the server also ends as XCB_ATOM_NONE here, the same as a failed request.
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return found;
}

std::optional<xcb_keycode_t> keycode(xcb_connection_t* conn, xcb_keysym_t sym)
{
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(conn);
    if (!symbols)
        return std::nullopt;
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, sym);
    std::optional<xcb_keycode_t> result;
    // The list ends with XCB_NO_SYMBOL, so finding that in first place means no key types the
    // keysym.
    if (codes && codes[0] != XCB_NO_SYMBOL)
        result = codes[0];
    std::free(codes);
    xcb_key_symbols_free(symbols);
    return result;
}

bool compositorRuns()
{
    xcb_connection_t* conn = connection();
    if (!conn)
        return false;
    // A name the server does not know yet has no owner either.
    const xcb_atom_t selection = atom(conn, compositorSelection, true);
    if (selection == XCB_ATOM_NONE)
        return false;
    xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(conn, xcb_get_selection_owner(conn, selection), nullptr);
    const bool runs = owner && owner->owner != XCB_NONE;
    free(owner);
    return runs;
}

} // namespace X11
