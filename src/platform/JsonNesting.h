#pragma once

#include <cstddef>
#include <string_view>

namespace lumora::platform {

// The deepest nesting of arrays and objects a stored JSON file may have; the deepest record
// written holds a fraction of it.
inline constexpr std::size_t storedJsonDepthLimit = 128;

// Whether no array or object in the JSON text lies deeper than the limit (text that is no JSON
// may pass). Asked before parsing: the parser builds every level first, and a hostile file nests
// millions deep at a byte a level.
bool jsonNestsWithin(std::string_view bytes, std::size_t limit = storedJsonDepthLimit);

}  // namespace lumora::platform
