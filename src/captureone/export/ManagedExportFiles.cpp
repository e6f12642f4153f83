/*
 * Lists the finished files of an export folder and polls until the expected number of them has
 * stopped changing. The snapshot and both waits go through the same listing, so they share one
 * filter and one path order. Each wait hands the shared poll loop a function that lists the files
 * counting in that poll. A snapshot has to be taken before the export starts, otherwise new files
 * would pass for old ones. The waits occupy the calling thread until they have a result or reach
 * the deadline.
 */
#include "captureone/export/ManagedExportFiles.h"

#include <algorithm>

#include "text/Text.h"

namespace lumora {

namespace fs = std::filesystem;

namespace {

// Looks at the last path component only, so a hidden folder above the export folder does not
// matter.
bool isHidden(const fs::path& path) {
    return path.filename().string().starts_with('.');
}

// A file observed during one poll.
struct ObservedExportFile {
    fs::path path;
    ManagedExportFileState state;

    bool operator==(const ObservedExportFile&) const = default;
};

// Gives no state only when both reads fail. If just the size fails it becomes 0, which the poll
// loop treats as a file not written yet.
std::optional<ManagedExportFileState> readFileState(const fs::path& file) {
    std::error_code sizeError;
    const auto size = fs::file_size(file, sizeError);
    std::error_code dateError;
    const auto date = fs::last_write_time(file, dateError);
    if (sizeError && dateError) {
        return std::nullopt;
    }
    return ManagedExportFileState{
        .size = sizeError ? 0 : static_cast<std::int64_t>(size),
        .modificationDate = dateError ? fs::file_time_type::min() : date,
    };
}

// The poll loop both waits share: `observe` lists the files that count in this poll (in path
// order). A result needs at least `expectedCount` of them, none empty, equal to the previous
// complete poll twice in a row.
template <typename Observe>
std::optional<std::vector<fs::path>> waitForStableFiles(platform::Clock& clock, int expectedCount,
                                                        double timeout, Observe observe) {
    const double deadline = clock.uptime() + timeout;
    // Written as a negated comparison so that a NaN time-out ends here too, along with zero and
    // negative ones.
    if (!(deadline > clock.uptime())) {
        return std::nullopt;
    }
    // A negative count is raised to 0 before the cast, which would otherwise turn it into a huge
    // number.
    const std::size_t wanted = static_cast<std::size_t>(std::max(expectedCount, 0));
    std::vector<ObservedExportFile> remembered;
    bool stable = false;
    while (clock.uptime() < deadline) {
        std::vector<ObservedExportFile> kept = observe();
        // One empty file holds the poll back even when enough others are there, because files
        // beyond the expected count are checked as well.
        const bool complete =
            kept.size() >= wanted &&
            std::none_of(kept.begin(), kept.end(),
                         [](const ObservedExportFile& file) { return file.state.size == 0; });
        if (complete) {
            // With one file expected, poll 1 differs from the empty list and is remembered, poll 2
            // matches and sets the flag, poll 3 matches again and returns. An incomplete poll in
            // between changes neither the list nor the flag.
            if (kept == remembered) {
                if (stable) {
                    std::vector<fs::path> files;
                    for (std::size_t index = 0; index < wanted; ++index) {
                        files.push_back(kept[index].path);
                    }
                    return files;
                }
                stable = true;
            } else {
                stable = false;
            }
            remembered = std::move(kept);
        }
        clock.sleepFor(exportFilePollInterval);
    }
    return std::nullopt;
}

}  // namespace

std::optional<fs::path> finishedExportFileURL(const fs::directory_entry& entry) {
    std::error_code error;
    if (!entry.is_regular_file(error) || error) {
        return std::nullopt;
    }
    // Only the comparison uses lower case: "A.TIF.Part" is refused as "a.tif.part", while an
    // accepted path keeps its spelling.
    const std::string name = text::lowercased(entry.path().filename().string());
    for (std::string_view unfinished : {".tmp", ".part", ".partial", ".download"}) {
        if (name.ends_with(unfinished)) {
            return std::nullopt;
        }
    }
    return entry.path();
}

std::vector<fs::path> exportFolderFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code error;
    fs::recursive_directory_iterator entries(folder, error);
    // A folder that does not exist yet looks like an empty one, so a wait simply goes on polling.
    if (error) {
        return files;
    }
    for (auto entry = fs::begin(entries); entry != fs::end(entries); entry.increment(error)) {
        if (error) {
            break;
        }
        if (isHidden(entry->path())) {
            // Nothing below a hidden folder counts either.
            if (entry->is_directory(error)) {
                // Must come before the loop's increment, which would otherwise descend into the
                // folder.
                entry.disable_recursion_pending();
            }
            continue;
        }
        if (auto file = finishedExportFileURL(*entry)) {
            files.push_back(std::move(*file));
        }
    }
    // Directory iteration has no fixed order. Sorting lets two polls be compared element by
    // element and decides which files are the first ones returned.
    std::sort(files.begin(), files.end(), [](const fs::path& left, const fs::path& right) {
        return text::compareLocalizedStandard(left.string(), right.string()) < 0;
    });
    return files;
}

ExportFolderSnapshot exportFolderSnapshot(const fs::path& folder) {
    ExportFolderSnapshot snapshot;
    for (const auto& file : exportFolderFiles(folder)) {
        if (auto state = readFileState(file)) {
            // The key begins with the folder as the caller wrote it, so the later wait needs the
            // same spelling to find it again.
            snapshot.emplace(file.string(), *state);
        }
    }
    return snapshot;
}

std::optional<std::vector<fs::path>> waitForExportFiles(platform::Clock& clock,
                                                        const fs::path& folder, int expectedCount,
                                                        double timeout) {
    return waitForStableFiles(clock, expectedCount, timeout, [&] {
        std::vector<ObservedExportFile> observed;
        for (auto& file : exportFolderFiles(folder)) {
            std::error_code error;
            // Read before the path is moved away. A failed read counts as size 0 and so delays the
            // result instead of dropping the file.
            const auto size = fs::file_size(file, error);
            // Only sizes are compared here: the date is left at its default.
            observed.push_back({std::move(file), {error ? 0 : static_cast<std::int64_t>(size)}});
        }
        return observed;
    });
}

std::optional<std::vector<fs::path>> waitForChangedExportFiles(platform::Clock& clock,
                                                               const fs::path& folder,
                                                               const ExportFolderSnapshot& snapshot,
                                                               int expectedCount, double timeout) {
    return waitForStableFiles(clock, expectedCount, timeout, [&] {
        std::vector<ObservedExportFile> observed;
        for (auto& file : exportFolderFiles(folder)) {
            auto state = readFileState(file);
            if (!state) {
                continue;
            }
            auto before = snapshot.find(file.string());
            // If the snapshot holds a.jpg and b.jpg, and the export overwrites b.jpg and adds
            // c.jpg, then b.jpg and c.jpg are observed.
            if (before != snapshot.end() && before->second == *state) {
                continue;
            }
            observed.push_back({std::move(file), *state});
        }
        return observed;
    });
}

// One image gives 12 s, raised to 20 s; two give 24 s.
double exportWaitTimeout(int expectedCount) {
    return std::max(12.0 * static_cast<double>(expectedCount), 20.0);
}

}  // namespace lumora
