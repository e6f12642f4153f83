#pragma once

#include <filesystem>
#include <mutex>
#include <vector>

#include "platform/FileSearch.h"

namespace lumora::platform {

// Answers every search with the files a test set, and records the queries.
class FakeFileSearch final : public FileSearch {
public:
    void setResults(std::vector<std::filesystem::path> results);
    std::vector<FileSearchQuery> queries() const;

    std::vector<std::filesystem::path> search(const FileSearchQuery& query) override;

private:
    mutable std::mutex mutex_;
    std::vector<std::filesystem::path> results_;
    std::vector<FileSearchQuery> queries_;
};

}  // namespace lumora::platform
