/*
 * Watches who owns the compositor selection: an owner means a compositor runs. The constructor
 * subscribes to ownership changes through XFixes and then asks for the present state; from then on
 * nativeEventFilter() keeps running_ current and emits changed when it flips. Without an X11
 * connection running_ stays false, and without XFixes the first answer stands.
 */
#include "platform/x11/compositor.h"

#include "platform/x11/x11_connection.h"

#include <QCoreApplication>
#include <QPointer>

#include <xcb/xfixes.h>

#include <cstdlib>

Compositor& Compositor::shared()
{
    // The application owns the watcher as its child; the QPointer turns null when it is deleted,
    // so no dangling pointer is left here.
    static QPointer<Compositor> watcher;
    if (!watcher)
        watcher = new Compositor(QCoreApplication::instance());
    return *watcher;
}

Compositor::Compositor(QObject* parent)
    : QObject(parent)
{
    xcb_connection_t* conn = X11::connection();
    if (!conn)
        return;
    // This reply belongs to xcb's cache and must not be freed, unlike the version reply below.
    const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(conn, &xcb_xfixes_id);
    if (xfixes && xfixes->present) {
        // The server answers XFixes requests only from a client that gave its version.
        free(xcb_xfixes_query_version_reply(conn, xcb_xfixes_query_version(conn, XCB_XFIXES_MAJOR_VERSION,
                                                                          XCB_XFIXES_MINOR_VERSION), nullptr));
        firstEvent_ = xfixes->first_event;
        selection_ = X11::atom(conn, X11::compositorSelection);
        xcb_xfixes_select_selection_input(conn, X11::root(conn), selection_,
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER
                                              | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY
                                              | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
        xcb_flush(conn);
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    // Asked after listening, so no change falls between the answer and the first news.
    running_ = X11::compositorRuns();
}

bool Compositor::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The mask removes the top bit, which marks events sent by another client. Extension event
    // numbers are given by the server at run time, hence the offset from firstEvent_.
    if ((event->response_type & 0x7F) != firstEvent_ + XCB_XFIXES_SELECTION_NOTIFY)
        return false;
    const auto* notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(event);
    const bool running = notify->owner != XCB_NONE;
    // When one compositor takes over directly from another the selection still has an owner, so
    // nothing is emitted.
    if (notify->selection != selection_ || running == running_)
        return false;
    running_ = running;
    Q_EMIT changed(running);
    return false;
}
