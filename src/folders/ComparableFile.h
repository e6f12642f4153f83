#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lumora {

// One regular file of a compared folder.
struct ComparableFile {
    // As on disk.
    std::string filename;
    // The name without its extension, lower-cased.
    std::string normalizedStem;
    std::int64_t byteCount = 0;
    // From the catalogue by stem, for image files only.
    int rating = 0;
    int colorTag = 0;

    bool operator==(const ComparableFile&) const = default;
};

// A folder's files and whether reading them went wrong somewhere.
struct ComparableFiles {
    std::vector<ComparableFile> files;
    bool scanHadErrors = false;
};

// The file matching of one folder pair.
struct ComparableFilesComparison {
    int matchedCount = 0;
    int cleanMatchedCount = 0;
    int multiMatchedCount = 0;
    std::vector<std::string> missingFilenames;
    std::vector<std::string> outputOnlyFilenames;
    std::vector<std::string> sizeMismatchedFilenames;
    std::vector<std::string> outputSizeMismatchedFilenames;

    bool operator==(const ComparableFilesComparison&) const = default;
};

}  // namespace lumora
