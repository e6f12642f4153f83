#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace lumora::platform {

// The atom of `name`; XCB_ATOM_NONE when the server does not answer.
xcb_atom_t internAtom(xcb_connection_t* connection, std::string_view name);

// The property's 32-bit items (cardinals, atoms, windows); empty when it is absent or of another
// format.
std::vector<std::uint32_t> propertyCardinals(xcb_connection_t* connection, xcb_window_t window,
                                             xcb_atom_t property);

}  // namespace lumora::platform
