/*
 * Carries a folder tree with its counts and ready-made size and format texts. Each summary holds
 * its subfolders by value, so comparing two summaries compares their whole subtrees. The field
 * list pairs every member with its key and marks which keys a message must have.
 */
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "model/StoredFields.h"

namespace lumora {

// One session folder (Capture, Output, Selects) or one of their subfolders, as the snapshot
// shows it.
struct OrvoHelperFolderSummary {
    // Selects only.
    std::optional<std::int64_t> captureSelectCount;
    // Selects only.
    std::optional<std::int64_t> sessionSelectCount;
    std::string name;
    std::int64_t imageCount = 0;
    std::optional<std::int64_t> selectCount;
    std::string sizeText;
    std::string formatText;
    // A vector may name the struct that is still being declared; a plain member or an optional of
    // the same type would not compile.
    std::vector<OrvoHelperFolderSummary> children;
    std::optional<std::int64_t> folderCount;
    // No map and an empty map are different values, and operator== tells them apart.
    std::optional<std::map<std::string, std::int64_t>> extensionCounts;
    std::optional<std::map<std::int64_t, std::int64_t>> ratingCounts;
    std::optional<std::map<std::int64_t, std::int64_t>> colorTagCounts;

    bool operator==(const OrvoHelperFolderSummary&) const = default;
};

// The type_identity argument only selects the overload, so no summary has to exist.
inline auto recordFields(std::type_identity<OrvoHelperFolderSummary>) {
    using Summary = OrvoHelperFolderSummary;
    return std::tuple{
        field("captureSelectCount", &Summary::captureSelectCount),
        field("sessionSelectCount", &Summary::sessionSelectCount),
        requiredField("name", &Summary::name),
        requiredField("imageCount", &Summary::imageCount),
        field("selectCount", &Summary::selectCount),
        requiredField("sizeText", &Summary::sizeText),
        requiredField("formatText", &Summary::formatText),
        requiredField("children", &Summary::children),
        field("folderCount", &Summary::folderCount),
        field("extensionCounts", &Summary::extensionCounts),
        field("ratingCounts", &Summary::ratingCounts),
        field("colorTagCounts", &Summary::colorTagCounts),
    };
}

}  // namespace lumora
