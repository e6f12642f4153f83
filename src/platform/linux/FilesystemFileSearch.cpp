/*
 * Collects the files under the query's folders whose name and extension match, ignoring letter
 * case. The search lowercases the wanted values once, then hands each folder to a single walk,
 * which recurses through it and tests the entries. The entry count, the results and the deadline
 * live in that walk, so the limits cover all folders together, and a search that reaches one
 * returns what it has found so far.
 */
#include "platform/linux/FilesystemFileSearch.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace lumora::platform {

namespace {

std::string asciiLowercased(std::string text) {
    std::ranges::transform(text, text.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The wanted values must already be in lower case, since only the file's side is lowered here.
bool matches(const std::filesystem::path& file, const std::vector<std::string>& extensions,
             const std::optional<std::string>& fileName) {
    const std::string name = asciiLowercased(file.filename().string());
    if (fileName && name != *fileName) {
        return false;
    }
    if (extensions.empty()) {
        return true;
    }
    const std::string extension = file.extension().string();
    // The extension comes with its dot: Photo.JPG gives .JPG and is compared as jpg, while a bare
    // dot or no extension leaves nothing to compare.
    if (extension.size() < 2) {
        return false;
    }
    return std::ranges::find(extensions, asciiLowercased(extension.substr(1))) != extensions.end();
}

struct Walk {
    Walk(Clock& clock, const FileSearchQuery& query) : clock(clock), query(query) {}

    Clock& clock;
    const FileSearchQuery& query;
    std::vector<std::string> extensions;
    std::optional<std::string> fileName;
    double deadline = 0;
    std::size_t entriesSeen = 0;
    std::vector<std::filesystem::path> results;

    bool exhausted() const {
        return entriesSeen >= query.maximumEntries || results.size() >= query.maximumResults ||
               clock.uptime() >= deadline;
    }

    void visit(const std::filesystem::path& folder, int depth) {
        std::error_code error;
        std::vector<std::filesystem::directory_entry> entries;
        for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error)) {
            entries.push_back(*it);
        }
        std::ranges::sort(entries, {}, [](const auto& entry) { return entry.path().filename(); });
        for (const auto& entry : entries) {
            if (exhausted()) {
                return;
            }
            // Counted before the filters, so hidden entries and folders use up the limit too.
            ++entriesSeen;
            const std::string name = entry.path().filename().string();
            if (!query.includeHidden && name.starts_with('.')) {
                continue;
            }
            std::error_code statusError;
            // Looks at a link itself, not its target: a link to a folder is not entered, but can
            // still match by name.
            const auto status = entry.symlink_status(statusError);
            if (statusError) {
                continue;
            }
            if (std::filesystem::is_directory(status)) {
                // The query's folders are depth 0, so a maximum of 0 covers only their direct
                // entries.
                if (depth < query.maximumDepth) {
                    visit(entry.path(), depth + 1);
                }
                continue;
            }
            if (matches(entry.path(), extensions, fileName)) {
                results.push_back(entry.path());
            }
        }
    }
};

}  // namespace

std::vector<std::filesystem::path> FilesystemFileSearch::search(const FileSearchQuery& query) {
    Walk walk(clock_, query);
    for (const auto& extension : query.extensions) {
        walk.extensions.push_back(asciiLowercased(extension));
    }
    if (query.fileName) {
        walk.fileName = asciiLowercased(*query.fileName);
    }
    walk.deadline = clock_.uptime() + query.timeout;
    for (const auto& folder : query.folders) {
        if (walk.exhausted()) {
            break;
        }
        walk.visit(folder, 0);
    }
    return std::move(walk.results);
}

}  // namespace lumora::platform
