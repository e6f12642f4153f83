#pragma once

#include <optional>
#include <string>
#include <vector>

#include "mobile/wire/OrvoHelperFolderNode.h"

namespace lumora::mobile {

// The approved folders as the phone browses them: every root with its direct sub-folders, and
// further down only along the way to the target folder (when it lies inside the roots), at
// most 63 levels below a root. Hidden folders, symbolic links and files are never listed;
// counts are not taken. Any thread; reads only the file system.
std::vector<OrvoHelperFolderNode> listApprovedFolder(const std::vector<std::string>& roots,
                                                     const std::optional<std::string>& path);

}  // namespace lumora::mobile
