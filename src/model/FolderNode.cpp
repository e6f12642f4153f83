/*
 * Compares two folder nodes member by member, subtree included; both ties must list the same
 * members in the same order to pair them correctly.
 */
#include "model/FolderNode.h"

#include <tuple>

#include "model/detail/EquivalentValues.h"

namespace lumora {

bool FolderNode::operator==(const FolderNode& other) const {
    return detail::equivalentFields(
        std::tie(id, name, path, count, directCount, selectCount, matchedSelectCount, children),
        std::tie(other.id, other.name, other.path, other.count, other.directCount,
                 other.selectCount, other.matchedSelectCount, other.children));
}

}  // namespace lumora
