#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <type_traits>

#include "model/FolderCount.h"
#include "model/StoredFields.h"

namespace lumora {

// The counts of one folder. The default value is the empty count: every number 0, the maps
// empty, no format label.
struct OrvoHelperFolderCount {
    std::int64_t fileCount = 0;
    std::int64_t imageCount = 0;
    std::int64_t byteCount = 0;
    std::map<std::string, std::int64_t> extensionCounts;
    std::string formatLabel;
    std::map<std::int64_t, std::int64_t> ratingCounts;
    std::map<std::int64_t, std::int64_t> colorTagCounts;

    // The folder's counts without its folder count, which the wire form does not have.
    static OrvoHelperFolderCount from(const FolderCount& count);

    bool operator==(const OrvoHelperFolderCount&) const = default;
};

inline auto recordFields(std::type_identity<OrvoHelperFolderCount>) {
    using Count = OrvoHelperFolderCount;
    return std::tuple{
        requiredField("fileCount", &Count::fileCount),
        requiredField("imageCount", &Count::imageCount),
        requiredField("byteCount", &Count::byteCount),
        requiredField("extensionCounts", &Count::extensionCounts),
        requiredField("formatLabel", &Count::formatLabel),
        requiredField("ratingCounts", &Count::ratingCounts),
        requiredField("colorTagCounts", &Count::colorTagCounts),
    };
}

}  // namespace lumora
