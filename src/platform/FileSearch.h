#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lumora::platform {

// What to look for: files below the given folders whose name, or whose extension, matches
// (both compared ignoring ASCII case). Bounded so that a search of a whole home folder ends.
struct FileSearchQuery {
    std::vector<std::filesystem::path> folders;
    // Extensions without the leading dot ("costyle"); empty: any extension.
    std::vector<std::string> extensions;
    // An exact file name; none: any name.
    std::optional<std::string> fileName;
    bool includeHidden = false;
    // Folder levels below each searched folder.
    int maximumDepth = 32;
    // Directory entries examined over the whole search.
    std::size_t maximumEntries = 200000;
    std::size_t maximumResults = 10000;
    // Seconds; the search stops with what it found so far.
    double timeout = 6;

    bool operator==(const FileSearchQuery&) const = default;
};

// The system's file search. Each folder is searched in turn; within a folder, entries are
// visited in name order so that results come in a stable order. Unreadable folders are
// skipped, never reported.
class FileSearch {
public:
    virtual ~FileSearch() = default;
    virtual std::vector<std::filesystem::path> search(const FileSearchQuery& query) = 0;
};

}  // namespace lumora::platform
