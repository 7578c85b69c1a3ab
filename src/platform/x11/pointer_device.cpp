/*
 * Asks the X server about the device behind a Qt pointing device and condenses the answers into a
 * PointerDevice. The describe method turns Qt's system id into an XInput id, makes two property
 * reads and one device query over Qt's connection, and keeps the struct's defaults where an answer
 * is missing. Each request waits for its reply, so a call costs several round trips.
 */
#include "platform/x11/pointer_device.h"

#include "platform/x11/x11_connection.h"

#include <QPointingDevice>

#include <xcb/xinput.h>

#include <cstdlib>
#include <memory>
#include <optional>

namespace {

template <typename T>
using Reply = std::unique_ptr<T, decltype(&free)>;

// The first byte of a device property; none when the device lacks it.
std::optional<quint8> byteProperty(xcb_connection_t* conn, xcb_input_device_id_t id, const char* name)
{
    const xcb_atom_t property = X11::atom(conn, name, true);
    if (property == XCB_ATOM_NONE)
        return std::nullopt;
    // The read leaves the property in place. Its length of 1 counts four-byte units, which covers
    // the one byte used.
    const auto cookie = xcb_input_xi_get_property(conn, id, 0, property, XCB_ATOM_ANY, 0, 1);
    const Reply<xcb_input_xi_get_property_reply_t> reply(xcb_input_xi_get_property_reply(conn, cookie, nullptr), free);
    // A property the device lacks still yields a reply, only with type none and no items, so a
    // non-null reply doesn't prove there is a byte to read.
    if (!reply || reply->type == XCB_ATOM_NONE || reply->num_items < 1 || reply->format != 8)
        return std::nullopt;
    return *static_cast<const quint8*>(xcb_input_xi_get_property_items(reply.get()));
}

// The increment of the device's first scroll axis; none without one.
std::optional<qreal> scrollIncrement(xcb_connection_t* conn, xcb_input_device_id_t id)
{
    const auto cookie = xcb_input_xi_query_device(conn, id);
    const Reply<xcb_input_xi_query_device_reply_t> reply(xcb_input_xi_query_device_reply(conn, cookie, nullptr), free);
    if (!reply)
        return std::nullopt;
    for (auto info = xcb_input_xi_query_device_infos_iterator(reply.get()); info.rem; xcb_input_xi_device_info_next(&info)) {
        for (auto klass = xcb_input_xi_device_info_classes_iterator(info.data); klass.rem;
             xcb_input_device_class_next(&klass)) {
            if (klass.data->type != XCB_INPUT_DEVICE_CLASS_TYPE_SCROLL)
                continue;
            const auto* scroll = reinterpret_cast<const xcb_input_scroll_class_t*>(klass.data);
            // The increment is 32.32 fixed point, so the fraction is divided by 2^32: integral 7
            // with frac 2147483648 gives 7.5.
            return qreal(scroll->increment.integral) + qreal(scroll->increment.frac) / 4294967296.0;
        }
    }
    return std::nullopt;
}

} // namespace

PointerDevice PointerDevice::describe(const QPointingDevice* device)
{
    xcb_connection_t* conn = X11::connection();
    // XInput reads id 0 as "all devices", so only positive ids may go on.
    if (!conn || !device || device->systemId() <= 0)
        return {};
    const auto id = xcb_input_device_id_t(device->systemId());
    PointerDevice found;
    // The property's presence alone decides: a touchpad with tapping switched off (value 0) still
    // counts. The next property must also be non-zero.
    found.touchpad = byteProperty(conn, id, "libinput Tapping Enabled").has_value();
    found.natural = byteProperty(conn, id, "libinput Natural Scrolling Enabled").value_or(0) != 0;
    found.increment = std::abs(scrollIncrement(conn, id).value_or(found.increment));
    return found;
}
