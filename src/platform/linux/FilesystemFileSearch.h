#pragma once

#include "platform/Clock.h"
#include "platform/FileSearch.h"

namespace lumora::platform {

// The file search over the file system itself: a depth-first walk of each folder, entries in
// name order, never following links to folders (so a link cycle cannot trap it), within the
// query's depth, entry, result and time bounds.
class FilesystemFileSearch final : public FileSearch {
public:
    explicit FilesystemFileSearch(Clock& clock) : clock_(clock) {}

    std::vector<std::filesystem::path> search(const FileSearchQuery& query) override;

private:
    Clock& clock_;
};

}  // namespace lumora::platform
