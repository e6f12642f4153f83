/*
 * Keeps boards of images, one per scope key, in a single JSON file, with image copies in a folder
 * beside it. A change reads the whole file, alters one board in memory, records in a journal the
 * copies it will make or delete, writes the file once and only then deletes the copies the board
 * no longer lists. That order is what lets removeInterruptedCopies tidy up after a crash, so a new
 * operation has to follow it too. Reads load the file again each time, so no result rests on an
 * earlier call.
 */
#include "references/MoodboardLibraryStore.h"

#include <algorithm>
#include <iterator>
#include <set>

#include "model/StoredJson.h"
#include "model/TrimmedText.h"
#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "references/detail/LibraryFiles.h"
#include "references/detail/LibraryJournal.h"
#include "references/detail/LibrarySweep.h"
#include "text/Text.h"

namespace lumora {

namespace {

// What a read gives an entry that has no stored identity or date.
struct EntryDefaults {
    std::function<Uuid()> newUuid;
    Date readingTime;
};

// A template because Collection is a private type of the store, which a free function cannot name;
// the member functions pass it in. Decoding is all or nothing: one entry that throws, or one
// "assets" that is no array, makes the whole file unreadable, not just that board.
template <typename Collection>
std::optional<std::map<std::string, Collection>> decodeBoard(std::string_view bytes,
                                                             const EntryDefaults& defaults) {
    try {
        const auto json = parseJson(bytes);
        if (!json || !json->is_object()) {
            return std::nullopt;
        }
        std::map<std::string, Collection> board;
        for (const auto& [key, stored] : json->items()) {
            Collection collection;
            Json assets;
            requireField(stored, "assets", assets);
            if (!assets.is_array()) {
                return std::nullopt;
            }
            for (const auto& storedAsset : assets) {
                // The defaults are set before the stored fields are read. An identity is therefore
                // drawn for each entry, needed or not, which moves a counted source on by one per
                // entry.
                MoodboardAsset asset{.id = defaults.newUuid(), .importedAt = defaults.readingTime};
                readMoodboardAsset(storedAsset, asset);
                collection.assets.push_back(std::move(asset));
            }
            requireField(stored, "settings", collection.settings);
            board.emplace(key, std::move(collection));
        }
        return board;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// A path that is only white space counts as no external file.
std::optional<std::string> externalPath(const MoodboardAsset& asset) {
    return asset.externalFilePath ? trimmedNonEmpty(*asset.externalFilePath) : std::nullopt;
}

void logJournalFailure(const std::string& error) {
    log::line("Lumora moodboard library save failed: " + error);
}

}  // namespace

// The observer is copied out before the writing options are moved. Members are initialized in the
// order the header declares them, so writeStepObserver_ has to stay declared before writing_.
MoodboardLibraryStore::MoodboardLibraryStore(std::filesystem::path root, platform::Clock& clock,
                                             UuidSource newUuid, platform::ImageProbe& imageProbe,
                                             StoredFileWriting writing)
    : root_(std::move(root)),
      clock_(clock),
      newUuid_(std::move(newUuid)),
      imageProbe_(imageProbe),
      writeStepObserver_(writing.observer),
      writing_(std::move(writing)) {}

// A missing file and one that does not decode both read as an empty board. Entries without a
// stored date share one reading time, taken once per call.
MoodboardLibraryStore::Board MoodboardLibraryStore::readBoard() const {
    const auto bytes = platform::readWholeFile(boardURL());
    if (!bytes) {
        return {};
    }
    return decodeBoard<Collection>(*bytes, {newUuid_, wholeSeconds(clock_.now())})
        .value_or(Board{});
}

MoodboardLibraryStore::Collection MoodboardLibraryStore::collection(ReferenceFileScope scope,
                                                                    int setSlot) const {
    auto board = readBoard();
    // Uses find rather than the index operator, so a key that is not there yields a default
    // collection.
    const auto found = board.find(libraryScopeKey(scope, setSlot));
    return found == board.end() ? Collection{} : std::move(found->second);
}

// Writes the boards of every key, so the caller must pass a map that came from readBoard, with its
// change applied; a partial map would drop the other boards. A failure is logged here, so callers
// only return it, whereas they log a journal failure themselves.
std::expected<void, std::string> MoodboardLibraryStore::saveLibrary(const Board& board) const {
    auto json = Json::object();
    for (const auto& [key, stored] : board) {
        json[key] = Json{{"assets", stored.assets}, {"settings", stored.settings}};
    }
    auto written =
        detail::writeLibraryFile(boardURL(), encodeStored(json), isReadableBoard, writing_);
    if (!written) {
        log::line("Lumora moodboard library save failed: " + written.error());
    }
    return written;
}

bool MoodboardLibraryStore::isReadableBoard(std::string_view bytes) {
    // The check needs no real identities: nothing read here is kept.
    return decodeBoard<Collection>(bytes, {[] { return Uuid{}; }, Date{}}).has_value();
}

std::vector<MoodboardAsset> MoodboardLibraryStore::assets(ReferenceFileScope scope,
                                                          int setSlot) const {
    return collection(scope, setSlot).assets;
}

MoodboardSettings MoodboardLibraryStore::settings(ReferenceFileScope scope, int setSlot) const {
    return collection(scope, setSlot).settings;
}

// Does not check that the file exists; callers that need it test that themselves.
std::filesystem::path MoodboardLibraryStore::imageURL(const MoodboardAsset& asset) const {
    if (auto external = externalPath(asset)) {
        return *external;
    }
    return root_ / asset.storedRelativePath;
}

// Decides what may be deleted. An entry with an external file has no copy, so the user's own image
// is not touched, and a stored path that leads out of the library folder, for instance through
// "..", is refused.
std::optional<std::filesystem::path> MoodboardLibraryStore::storedCopyURL(
    const MoodboardAsset& asset) const {
    if (externalPath(asset) || !trimmedNonEmpty(asset.storedRelativePath)) {
        return std::nullopt;
    }
    auto file = root_ / asset.storedRelativePath;
    if (!detail::liesInside(libraryFolderURL(), file)) {
        return std::nullopt;
    }
    return file;
}

std::vector<std::filesystem::path> MoodboardLibraryStore::storedCopyURLs(
    const std::vector<MoodboardAsset>& assets) const {
    std::vector<std::filesystem::path> copies;
    for (const auto& asset : assets) {
        if (auto copy = storedCopyURL(asset)) {
            copies.push_back(std::move(*copy));
        }
    }
    return copies;
}

// A failed removal is ignored, and the observer is told either way.
void MoodboardLibraryStore::removeStoredImage(const MoodboardAsset& asset) const {
    if (const auto file = storedCopyURL(asset)) {
        std::error_code ignored;
        std::filesystem::remove(*file, ignored);
        if (writeStepObserver_) {
            writeStepObserver_("file deleted", *file);
        }
    }
}

void MoodboardLibraryStore::removeInterruptedCopies() const {
    detail::removeUnlistedCopies(root_, libraryFolderURL(), boardFilename);
}

std::string MoodboardLibraryStore::fileStemKey(const std::string& path) {
    const auto stem = std::filesystem::path(detail::lastPathComponent(path)).stem().string();
    return text::lowercased(text::trimmedWhiteSpace(stem));
}

// Entries that share a stem keep their board order within the list, which decides which of them
// replaceWithLiveImages matches first.
std::map<std::string, std::vector<MoodboardAsset>> MoodboardLibraryStore::assetsByFileStem(
    const std::vector<MoodboardAsset>& assets) {
    std::map<std::string, std::vector<MoodboardAsset>> byStem;
    for (const auto& asset : assets) {
        byStem[fileStemKey(asset.externalFilePath.value_or(asset.storedRelativePath))].push_back(
            asset);
    }
    return byStem;
}

auto MoodboardLibraryStore::replaceWithLiveImages(
    const std::vector<MoodboardLiveImageImport>& imports, ReferenceFileScope scope, int setSlot)
    -> Result<std::vector<MoodboardAsset>> {
    if (imports.empty()) {
        return assets(scope, setSlot);
    }
    auto board = readBoard();
    const auto key = libraryScopeKey(scope, setSlot);
    // A copy, since this board is overwritten below while its former entries and settings are
    // still needed.
    const auto old = board[key];
    auto unmatched = assetsByFileStem(old.assets);
    std::vector<MoodboardAsset> entries;
    std::set<Uuid> kept;
    for (const auto& import : imports) {
        const std::filesystem::path file = detail::resolvedPathText(import.fileURL);
        // Skipped before matching, so a missing file does not use up an old entry that a later
        // import could take.
        if (!detail::fileExists(file)) {
            continue;
        }
        std::optional<MoodboardAsset> match;
        // Each old entry is matched once. If the board lists two images with the stem "img_1", the
        // first two imports with that stem take them in order and a third gets a new identity.
        if (auto& candidates = unmatched[fileStemKey(file.string())]; !candidates.empty()) {
            match = candidates.front();
            candidates.erase(candidates.begin());
        }
        const auto size = imageProbe_.pixelSize(file);
        // A probed size counts only when both sides are positive. It then fills in whichever side
        // the import leaves out.
        const bool sized = size && size->width > 0 && size->height > 0;
        // File facts, rating and colour tag come from the import, while identity, date and
        // stacking order come from the match. An unmatched image is stacked by its place in the
        // new list: with two entries already added it gets 3.
        MoodboardAsset entry{
            .id = match ? match->id : newUuid_(),
            .originalFilename =
                trimmedNonEmpty(import.filename).value_or(detail::lastPathComponent(file.string())),
            .storedRelativePath = match ? match->storedRelativePath : std::string(),
            .externalFilePath = file.string(),
            .byteCount = detail::fileByteCount(file).value_or(0),
            .importedAt = match ? match->importedAt : wholeSeconds(clock_.now()),
            .starRating = import.starRating,
            .colorTagName = import.colorTagName,
            .pixelWidth = import.pixelWidth
                              ? import.pixelWidth
                              : (sized ? std::optional<std::int64_t>(size->width) : std::nullopt),
            .pixelHeight = import.pixelHeight
                               ? import.pixelHeight
                               : (sized ? std::optional<std::int64_t>(size->height) : std::nullopt),
            .freestyleZIndex =
                match ? match->freestyleZIndex : static_cast<std::int64_t>(entries.size()) + 1,
        };
        if (match) {
            entry.dominantHue = match->dominantHue;
            entry.dominantSaturation = match->dominantSaturation;
            entry.dominantBrightness = match->dominantBrightness;
            entry.freestyleFrame = match->freestyleFrame;
        }
        kept.insert(entry.id);
        entries.push_back(std::move(entry));
    }
    board[key] = Collection{entries, old.settings};
    std::vector<MoodboardAsset> dropped;
    // Compared by identity, not by path, so a matched entry is not dropped when its file has
    // moved.
    std::ranges::copy_if(old.assets, std::back_inserter(dropped),
                         [&](const MoodboardAsset& asset) { return !kept.contains(asset.id); });
    // Recorded before the board is written. If the process ends between the write and the
    // deletions, the journal still names the copies that no board lists any more. If the journal
    // cannot be written, nothing has changed yet.
    auto journal =
        detail::LibraryJournal::begin(root_, boardFilename, storedCopyURLs(dropped), writing_);
    if (!journal) {
        logJournalFailure(journal.error());
        return std::unexpected(journal.error());
    }
    if (auto saved = saveLibrary(board); !saved) {
        return std::unexpected(saved.error());
    }
    // Only once the board no longer lists them: a failed write keeps the copies it still names.
    for (const auto& asset : dropped) {
        removeStoredImage(asset);
    }
    return entries;
}

auto MoodboardLibraryStore::removeAll(ReferenceFileScope scope, int setSlot)
    -> Result<std::vector<MoodboardAsset>> {
    auto board = readBoard();
    auto& stored = board[libraryScopeKey(scope, setSlot)];
    // Empties the list in place through the reference, so the save below writes the empty board
    // with its settings, while the old entries stay at hand for the deletion.
    const auto removed = std::exchange(stored.assets, {});
    auto journal =
        detail::LibraryJournal::begin(root_, boardFilename, storedCopyURLs(removed), writing_);
    if (!journal) {
        logJournalFailure(journal.error());
        return std::unexpected(journal.error());
    }
    if (auto saved = saveLibrary(board); !saved) {
        return std::unexpected(saved.error());
    }
    for (const auto& asset : removed) {
        removeStoredImage(asset);
    }
    return std::vector<MoodboardAsset>{};
}

auto MoodboardLibraryStore::restoreFromPreset(ReferenceFileScope scope, int targetSetSlot,
                                              const MoodboardLibraryStore& source,
                                              int sourceSetSlot)
    -> Result<std::vector<MoodboardAsset>> {
    // Held by value for the whole restore: the planned copies below refer to its entries.
    const auto sourceBoard = source.collection(scope, sourceSetSlot);
    const auto key = libraryScopeKey(scope, targetSetSlot);
    const auto folder = libraryFolderURL() / key;
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);

    // Each copy's name and entry identity, taken before the journal that names the copies.
    struct PlannedCopy {
        // Refers into sourceBoard.assets, which must neither change nor go away while the plan is
        // in use.
        const MoodboardAsset& entry;
        std::filesystem::path sourceFile;
        std::filesystem::path copy;
        Uuid id;
    };
    std::vector<PlannedCopy> planned;
    for (const auto& entry : sourceBoard.assets) {
        auto sourceFile = source.imageURL(entry);
        if (!detail::fileExists(sourceFile)) {
            continue;
        }
        // The fresh identity in front keeps two images with the same file name apart: "IMG_1.CR3"
        // is stored as the identity followed by "_IMG_1.jpg".
        auto copy =
            folder / (newUuid_().string() + "_" +
                      sanitizedFileName(entry.originalFilename, "jpg", "Moodboard_Image.jpg"));
        planned.push_back({entry, std::move(sourceFile), std::move(copy), newUuid_()});
    }
    // The former board stays listed until the one write that replaces it: emptying it first
    // would leave a crash during the copies with neither board.
    auto board = readBoard();
    const auto former = board[key].assets;
    // The journal names the former copies as well as the new ones. After a crash before the save
    // the new ones are unlisted, after it the former ones are, and the board file tells which.
    auto journaled = storedCopyURLs(former);
    for (const auto& each : planned) {
        journaled.push_back(each.copy);
    }
    auto journal = detail::LibraryJournal::begin(root_, boardFilename, journaled, writing_);
    if (!journal) {
        logJournalFailure(journal.error());
        return std::unexpected(journal.error());
    }

    std::vector<MoodboardAsset> entries;
    std::vector<std::filesystem::path> copies;
    for (const auto& [entry, sourceFile, copy, id] : planned) {
        if (auto copied = detail::copyFileReplacing(sourceFile, copy, writing_); !copied) {
            log::line("Lumora preset contact-sheet restore failed: " + copied.error());
            // A preset's board comes whole or not at all: the load puts everything back.
            for (const auto& made : copies) {
                detail::removeQuietly(made);
            }
            return std::unexpected(copied.error());
        }
        // Holds only finished copies, the ones to take back if a later copy or the save fails.
        copies.push_back(copy);
        if (writeStepObserver_) {
            writeStepObserver_("file copied in", copy);
        }
        // Keeps the source entry's other fields, such as rating and colours. The external path
        // must be cleared, or imageURL would go on reading the preset's source and storedCopyURL
        // would find no copy to delete.
        auto restored = entry;
        restored.id = id;
        // Relative to the root, for example "MoodboardLibrary/slot2/" and the copy's name, as
        // imageURL joins it to the root again.
        restored.storedRelativePath = relativeStoragePath(root_, copy);
        restored.externalFilePath.reset();
        restored.byteCount = detail::fileByteCount(copy).value_or(entry.byteCount);
        entries.push_back(std::move(restored));
    }
    const auto replaced =
        std::exchange(board[key], Collection{entries, sourceBoard.settings}).assets;
    // On failure the new copies are removed and the former ones stay, since the deletion below is
    // not reached.
    if (auto saved = saveLibrary(board); !saved) {
        for (const auto& copy : copies) {
            detail::removeQuietly(copy);
        }
        return std::unexpected(saved.error());
    }
    for (const auto& asset : replaced) {
        removeStoredImage(asset);
    }
    return entries;
}

}  // namespace lumora
