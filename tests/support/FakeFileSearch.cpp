/*
 * Returns the same stored results for every search without filtering them by the query, which is
 * only logged, so matching is left to the test's assertions.
 */
#include "support/FakeFileSearch.h"

namespace lumora::platform {

void FakeFileSearch::setResults(std::vector<std::filesystem::path> results) {
    std::lock_guard lock(mutex_);
    results_ = std::move(results);
}

std::vector<FileSearchQuery> FakeFileSearch::queries() const {
    std::lock_guard lock(mutex_);
    return queries_;
}

std::vector<std::filesystem::path> FakeFileSearch::search(const FileSearchQuery& query) {
    std::lock_guard lock(mutex_);
    queries_.push_back(query);
    return results_;
}

}  // namespace lumora::platform
