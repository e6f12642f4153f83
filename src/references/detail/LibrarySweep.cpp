#include "references/detail/LibrarySweep.h"

#include <set>

#include "model/StoredJson.h"
#include "platform/AtomicFile.h"
#include "references/MoodboardLibraryStore.h"
#include "references/ReferenceFileLibraryStore.h"
#include "references/detail/LibraryFiles.h"
#include "storage/UnreadableFile.h"

namespace lumora::detail {

namespace {

// The contact-sheet board's file beside the libraries' indexes. Its entries name copies of
// their own and the files of Capture One's albums, which may lie anywhere.
constexpr std::string_view sweepBoardFilename = MoodboardLibraryStore::boardFilename;

// A copy's stored name: a UUID's text, "_", and the handed-in name made safe.
bool sweepIsStoredCopyName(std::string_view name) {
    constexpr std::size_t uuidLength = 36;
    return name.size() > uuidLength + 1 && name[uuidLength] == '_' &&
           Uuid::parse(name.substr(0, uuidLength)).has_value();
}

// Adds the files an index under the root names; false when it exists but cannot be read or
// decoded, for then what it lists is unknown. A missing index names nothing.
bool sweepAddListedFiles(const std::filesystem::path& root, const std::string& indexFilename,
                         std::set<std::string>& listed) {
    const auto index = root / indexFilename;
    std::error_code error;
    const auto status = std::filesystem::symlink_status(index, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        return true;
    }
    if (error) {
        return false;
    }
    const auto bytes = platform::readWholeFile(index);
    if (!bytes) {
        return false;
    }
    if (indexFilename != sweepBoardFilename) {
        const auto decoded = decodeStored<ReferenceFileLibraryStore::Index>(*bytes);
        if (!decoded) {
            return false;
        }
        for (const auto& [key, list] : *decoded) {
            for (const auto& asset : list) {
                listed.insert(resolvedPathText(root / asset.storedRelativePath));
            }
        }
        return true;
    }
    // Read as leniently as can be: naming a file too many only keeps it.
    const auto board = parseJson(*bytes);
    if (!board || !board->is_object()) {
        return false;
    }
    for (const auto& [key, collection] : board->items()) {
        if (!collection.is_object()) {
            continue;
        }
        const auto assets = collection.find("assets");
        if (assets == collection.end() || !assets->is_array()) {
            continue;
        }
        for (const auto& asset : *assets) {
            if (!asset.is_object()) {
                continue;
            }
            for (const auto* field : {"storedRelativePath", "externalFilePath"}) {
                const auto path = asset.find(field);
                if (path == asset.end() || !path->is_string() || path->get<std::string>().empty()) {
                    continue;
                }
                const std::filesystem::path file = path->get<std::string>();
                listed.insert(resolvedPathText(file.is_absolute() ? file : root / file));
            }
        }
    }
    return true;
}

// When the newest copy of one of the indexes was kept aside as unreadable (beside it, as
// "<index>.unreadable" or "<index>.unreadable-<n>").
std::optional<std::filesystem::file_time_type> sweepNewestKeptIndex(
    const std::filesystem::path& root, const std::set<std::string>& indexFilenames) {
    std::optional<std::filesystem::file_time_type> newest;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(root, error), end; !error && entry != end;
         entry.increment(error)) {
        const auto name = entry->path().filename().string();
        const auto keptFor = std::string(keptForName(name));
        if (keptFor == name || !indexFilenames.contains(keptFor)) {
            continue;
        }
        std::error_code timeError;
        const auto kept = entry->last_write_time(timeError);
        if (!timeError && (!newest || kept > *newest)) {
            newest = kept;
        }
    }
    return newest;
}

}  // namespace

// Every add (an import, a registration, a restore) copies its files before it writes the listing
// that names them, and every removal writes the listing before it deletes the files; each runs
// within one call on the main thread. This runs when a strip's libraries are made, on the main
// thread too and so between two operations: none is in flight (a kill ends an operation with
// its process). A copy of the stored-name form that no listing names is therefore one that an
// operation cut short left: an add whose listing write never came, or a removal whose deletions
// never came, whatever its age. Copies that any listing under the root names stay, so do
// copies no newer than a listing kept aside as unreadable (all it may name was copied before it
// was set aside), and so do files of other names: Capture One's exports into the folder and
// whatever the user put there.
void removeUnlistedCopies(const std::filesystem::path& root, const std::filesystem::path& folder,
                          std::string_view ownListingFilename) {
    const std::set<std::string> indexFilenames{
        std::string(ownListingFilename),
        ReferenceFileLibraryNames::referenceFiles().indexFilename,
        ReferenceFileLibraryNames::shotLists().indexFilename,
        ReferenceFileLibraryNames::callSheets().indexFilename,
        std::string(sweepBoardFilename),
    };
    std::set<std::string> listed;
    for (const auto& indexFilename : indexFilenames) {
        if (!sweepAddListedFiles(root, indexFilename, listed)) {
            return;
        }
    }
    const auto keptAside = sweepNewestKeptIndex(root, indexFilenames);

    std::vector<std::filesystem::path> stale;
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator
             entry(folder, std::filesystem::directory_options::skip_permission_denied, error),
         end;
         !error && entry != end; entry.increment(error)) {
        std::error_code itemError;
        if (entry->symlink_status(itemError).type() != std::filesystem::file_type::regular ||
            !sweepIsStoredCopyName(entry->path().filename().string()) ||
            listed.contains(resolvedPathText(entry->path()))) {
            continue;
        }
        // Equal times count as older: the clock the file system stamps with moves in ticks.
        const auto written = entry->last_write_time(itemError);
        if (!keptAside || (!itemError && written > *keptAside)) {
            stale.push_back(entry->path());
        }
    }
    for (const auto& copy : stale) {
        removeQuietly(copy);
    }
}

}  // namespace lumora::detail
