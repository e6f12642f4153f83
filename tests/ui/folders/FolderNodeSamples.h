#pragma once

#include <string>
#include <vector>

#include "model/FolderNode.h"

namespace lumora::testing {

// A folder of a sample tree: its path is its id, its name the last component.
inline FolderNode sampleFolder(const std::string& path, std::vector<FolderNode> children = {}) {
    FolderNode node;
    node.id = path;
    node.path = path;
    node.name = path.substr(path.rfind('/') + 1);
    node.children = std::move(children);
    return node;
}

}  // namespace lumora::testing
