#pragma once

#include <cstdint>
#include <map>

namespace lumora {

// The number of a Set, camera or workspace slot as a slot-keyed map stores it.
using SlotKey = std::int64_t;

// A map keyed by a Set, camera or workspace slot number.
template <typename T>
using SlotMap = std::map<SlotKey, T>;

}  // namespace lumora
