#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "mobile/wire/OrvoHelperFolderCount.h"
#include "model/StoredFields.h"

namespace lumora {

// One folder of a folder listing. Identity: id (the computer sets it to the path).
struct OrvoHelperFolderNode {
    std::string id;
    std::string name;
    std::string path;
    OrvoHelperFolderCount count;
    OrvoHelperFolderCount directCount;
    std::int64_t selectCount = 0;
    std::int64_t matchedSelectCount = 0;
    std::vector<OrvoHelperFolderNode> children;
    // False: the counts are placeholders, not numbers to show.
    std::optional<bool> countsAvailable;
    // False: the folder was not opened, so children is empty for that reason.
    std::optional<bool> childrenLoaded;

    bool operator==(const OrvoHelperFolderNode&) const = default;
};

inline auto recordFields(std::type_identity<OrvoHelperFolderNode>) {
    using Node = OrvoHelperFolderNode;
    return std::tuple{
        requiredField("id", &Node::id),
        requiredField("name", &Node::name),
        requiredField("path", &Node::path),
        requiredField("count", &Node::count),
        requiredField("directCount", &Node::directCount),
        requiredField("selectCount", &Node::selectCount),
        requiredField("matchedSelectCount", &Node::matchedSelectCount),
        requiredField("children", &Node::children),
        field("countsAvailable", &Node::countsAvailable),
        field("childrenLoaded", &Node::childrenLoaded),
    };
}

}  // namespace lumora
