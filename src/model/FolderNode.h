#pragma once

#include <string>
#include <vector>

#include "model/FolderCount.h"

namespace lumora {

// One folder of a scanned folder tree.
struct FolderNode {
    // Its identity in lists: the folder's path.
    std::string id;
    std::string name;
    std::string path;
    // The folder and everything below it down to the scan depth.
    FolderCount count;
    // Only what lies directly in the folder.
    FolderCount directCount;
    int selectCount = 0;
    int matchedSelectCount = 0;
    std::vector<FolderNode> children;

    // Texts compare as canonically equivalent Unicode.
    bool operator==(const FolderNode& other) const;
};

}  // namespace lumora
