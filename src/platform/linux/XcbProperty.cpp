/*
 * Wraps two blocking xcb requests so that a failed one comes back as an empty value.
 */
#include "platform/linux/XcbProperty.h"

#include "platform/linux/XcbReply.h"

namespace lumora::platform {

xcb_atom_t internAtom(xcb_connection_t* connection, std::string_view name) {
    // The 0 asks the server to create a missing atom, so an unused name still gets a valid one.
    auto reply = ownReply(xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data()),
        nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::vector<std::uint32_t> propertyCardinals(xcb_connection_t* connection, xcb_window_t window,
                                             xcb_atom_t property) {
    auto reply = ownReply(xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 4096),
        nullptr));
    // An absent property is answered with format 0 and ends here too.
    if (!reply || reply->format != 32) {
        return {};
    }
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes: 48 bytes make 12 items.
    return {values, values + xcb_get_property_value_length(reply.get()) / 4};
}

}  // namespace lumora::platform
