#include "platform/x11/raw_events.h"

#include "platform/x11/x11_connection.h"

#include <xcb/xinput.h>

#include <array>
#include <bit>
#include <cstdlib>
#include <memory>

namespace {

template <typename T>
using Reply = std::unique_ptr<T, decltype(&free)>;

// How many listeners want each bit of the mask.
std::array<int, 32> wanted{};

// The toolkit shares this connection and keeps its own device-state events on the root window
// under the same device selection, so they stay in the mask whatever the listeners want.
void select()
{
    xcb_connection_t* conn = X11::connection();
    quint32 bits = XCB_INPUT_XI_EVENT_MASK_HIERARCHY | XCB_INPUT_XI_EVENT_MASK_DEVICE_CHANGED
        | XCB_INPUT_XI_EVENT_MASK_PROPERTY;
    for (size_t bit = 0; bit < wanted.size(); ++bit) {
        if (wanted[bit] > 0)
            bits |= 1u << bit;
    }
    struct {
        xcb_input_event_mask_t head;
        quint32 mask;
    } mask{{XCB_INPUT_DEVICE_ALL, 1}, bits};
    xcb_input_xi_select_events(conn, X11::root(conn), 1, &mask.head);
    xcb_flush(conn);
}

void count(quint32 mask, int step)
{
    for (size_t bit = 0; bit < wanted.size(); ++bit) {
        if (mask & (1u << bit))
            wanted[bit] += step;
    }
    select();
}

} // namespace

namespace RawEvents {

// XInput 2.0 or later, which raw events need.
quint8 opcode()
{
    static const quint8 found = [] {
        xcb_connection_t* conn = X11::connection();
        if (!conn)
            return quint8(0);
        const xcb_query_extension_reply_t* extension = xcb_get_extension_data(conn, &xcb_input_id);
        if (!extension || !extension->present)
            return quint8(0);
        const auto cookie = xcb_input_xi_query_version(conn, 2, 2);
        const Reply<xcb_input_xi_query_version_reply_t> reply(xcb_input_xi_query_version_reply(conn, cookie, nullptr),
                                                               free);
        return reply && reply->major_version >= 2 ? extension->major_opcode : quint8(0);
    }();
    return found;
}

void want(quint32 mask)
{
    count(mask, 1);
}

void drop(quint32 mask)
{
    count(mask, -1);
}

bool is(const QByteArray& eventType, const void* message, quint16 type)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_GE_GENERIC)
        return false;
    const auto* generic = static_cast<const xcb_ge_generic_event_t*>(message);
    return opcode() != 0 && generic->extension == opcode() && generic->event_type == type;
}

} // namespace RawEvents
