#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumora {

// Whether a path a paired device names lies inside one of its approved folders: the path must
// be absolute, without NUL and without a ".." component, and once standardized and resolved
// through its symbolic links it must be a resolved root or lie below one. A part of the path
// that exists but cannot be resolved (a dangling link, a loop) refuses it; a tail that does not
// exist yet is taken as it stands. Roots that are not absolute, are "/" or resolve to "/", hold
// a NUL or cannot be resolved, are ignored; no roots, no access.
bool pathIsWithinApprovedRoots(std::string_view path, const std::vector<std::string>& roots);

}  // namespace lumora
