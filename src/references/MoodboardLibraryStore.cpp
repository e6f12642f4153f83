#include "references/MoodboardLibraryStore.h"

#include <set>

#include "model/StoredJson.h"
#include "model/TrimmedText.h"
#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "references/detail/LibraryFiles.h"
#include "references/detail/LibrarySweep.h"
#include "text/Text.h"

namespace lumora {

namespace {

// What a read gives an entry that has no stored identity or date.
struct EntryDefaults {
    std::function<Uuid()> newUuid;
    Date readingTime;
};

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

std::optional<std::string> externalPath(const MoodboardAsset& asset) {
    return asset.externalFilePath ? trimmedNonEmpty(*asset.externalFilePath) : std::nullopt;
}

}  // namespace

MoodboardLibraryStore::MoodboardLibraryStore(std::filesystem::path root, platform::Clock& clock,
                                             UuidSource newUuid, platform::ImageProbe& imageProbe,
                                             platform::WriteStepObserver writeStepObserver)
    : root_(std::move(root)),
      clock_(clock),
      newUuid_(std::move(newUuid)),
      imageProbe_(imageProbe),
      writeStepObserver_(std::move(writeStepObserver)) {}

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
    const auto found = board.find(libraryScopeKey(scope, setSlot));
    return found == board.end() ? Collection{} : std::move(found->second);
}

std::expected<void, std::string> MoodboardLibraryStore::saveLibrary(const Board& board) const {
    auto json = Json::object();
    for (const auto& [key, stored] : board) {
        json[key] = Json{{"assets", stored.assets}, {"settings", stored.settings}};
    }
    const auto isReadable = [](std::string_view bytes) {
        // The check needs no real identities: nothing read here is kept.
        return decodeBoard<Collection>(bytes, {[] { return Uuid{}; }, Date{}}).has_value();
    };
    auto written =
        detail::writeLibraryFile(boardURL(), encodeStored(json), isReadable, writeStepObserver_);
    if (!written) {
        log::line("Lumora moodboard library save failed: " + written.error());
    }
    return written;
}

std::vector<MoodboardAsset> MoodboardLibraryStore::assets(ReferenceFileScope scope,
                                                          int setSlot) const {
    return collection(scope, setSlot).assets;
}

MoodboardSettings MoodboardLibraryStore::settings(ReferenceFileScope scope, int setSlot) const {
    return collection(scope, setSlot).settings;
}

std::filesystem::path MoodboardLibraryStore::imageURL(const MoodboardAsset& asset) const {
    if (auto external = externalPath(asset)) {
        return *external;
    }
    return root_ / asset.storedRelativePath;
}

void MoodboardLibraryStore::removeStoredImage(const MoodboardAsset& asset) const {
    if (externalPath(asset) || !trimmedNonEmpty(asset.storedRelativePath)) {
        return;
    }
    if (const auto file = root_ / asset.storedRelativePath;
        detail::liesInside(libraryFolderURL(), file)) {
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
        if (writeStepObserver_) {
            writeStepObserver_("file deleted", file);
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
    const auto old = board[key];
    auto unmatched = assetsByFileStem(old.assets);
    std::vector<MoodboardAsset> entries;
    std::set<Uuid> kept;
    for (const auto& import : imports) {
        const std::filesystem::path file = detail::resolvedPathText(import.fileURL);
        if (!detail::fileExists(file)) {
            continue;
        }
        std::optional<MoodboardAsset> match;
        if (auto& candidates = unmatched[fileStemKey(file.string())]; !candidates.empty()) {
            match = candidates.front();
            candidates.erase(candidates.begin());
        }
        const auto size = imageProbe_.pixelSize(file);
        const bool sized = size && size->width > 0 && size->height > 0;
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
    if (auto saved = saveLibrary(board); !saved) {
        return std::unexpected(saved.error());
    }
    // Only once the board no longer lists them: a failed write keeps the copies it still names.
    for (const auto& asset : old.assets) {
        if (!kept.contains(asset.id)) {
            removeStoredImage(asset);
        }
    }
    return entries;
}

auto MoodboardLibraryStore::removeAll(ReferenceFileScope scope, int setSlot)
    -> Result<std::vector<MoodboardAsset>> {
    auto board = readBoard();
    auto& stored = board[libraryScopeKey(scope, setSlot)];
    const auto removed = std::exchange(stored.assets, {});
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
    const auto sourceBoard = source.collection(scope, sourceSetSlot);
    const auto key = libraryScopeKey(scope, targetSetSlot);
    const auto folder = libraryFolderURL() / key;
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);

    // The former board stays listed until the one write that replaces it: emptying it first
    // would leave a crash during the copies with neither board.
    std::vector<MoodboardAsset> entries;
    std::vector<std::filesystem::path> copies;
    for (const auto& entry : sourceBoard.assets) {
        const auto sourceFile = source.imageURL(entry);
        if (!detail::fileExists(sourceFile)) {
            continue;
        }
        const auto copy =
            folder / (newUuid_().string() + "_" +
                      sanitizedFileName(entry.originalFilename, "jpg", "Moodboard_Image.jpg"));
        if (auto copied = detail::copyFileReplacing(sourceFile, copy); !copied) {
            log::line("Lumora preset contact-sheet restore failed: " + copied.error());
            continue;
        }
        copies.push_back(copy);
        if (writeStepObserver_) {
            writeStepObserver_("file copied in", copy);
        }
        auto restored = entry;
        restored.id = newUuid_();
        restored.storedRelativePath = relativeStoragePath(root_, copy);
        restored.externalFilePath.reset();
        restored.byteCount = detail::fileByteCount(copy).value_or(entry.byteCount);
        entries.push_back(std::move(restored));
    }
    auto board = readBoard();
    const auto replaced =
        std::exchange(board[key], Collection{entries, sourceBoard.settings}).assets;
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
