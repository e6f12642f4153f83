#include "captureone/adjust/StyleFiles.h"

#include <algorithm>
#include <system_error>

#include "text/Text.h"

namespace lumora {

namespace fs = std::filesystem;

namespace {

void collectStyleFiles(const fs::path& folder, std::vector<fs::path>& files) {
    for (const auto& entry : visibleFolderEntries(folder)) {
        std::error_code error;
        if (entry.is_directory(error)) {
            collectStyleFiles(entry.path(), files);
        } else if (isStyleFile(entry.path())) {
            files.push_back(entry.path());
        }
    }
}

}  // namespace

std::vector<fs::directory_entry> visibleFolderEntries(const fs::path& folder) {
    std::vector<fs::directory_entry> entries;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (!it->path().filename().string().starts_with('.')) {
            entries.push_back(*it);
        }
    }
    std::ranges::sort(entries, {}, [](const auto& entry) { return entry.path().filename(); });
    return entries;
}

bool isStyleFile(const fs::path& file) {
    return text::lowercased(file.extension().string()) == ".costyle";
}

std::vector<fs::path> styleFilesBelow(const fs::path& folder) {
    std::vector<fs::path> files;
    collectStyleFiles(folder, files);
    return files;
}

}  // namespace lumora
