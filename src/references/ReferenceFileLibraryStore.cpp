/*
 * Carries out the operations on a library of copied files listed in one JSON index per library. An
 * operation that copies or deletes reads the index, plans its files, writes a journal naming them,
 * and then changes the disk. An import or restore copies first and saves the index after, undoing
 * its copies if the save fails; a removal saves the index first and deletes after. A crash between
 * those steps therefore leaves files that the journal names and the index does not list, which
 * removeInterruptedImports hands to the sweep at the next start. Registration copies and deletes
 * nothing, so it needs no journal.
 */
#include "references/ReferenceFileLibraryStore.h"

#include <algorithm>
#include <set>

#include "model/StoredJson.h"
#include "model/TrimmedText.h"
#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "references/detail/LibraryFiles.h"
#include "references/detail/LibrarySweep.h"

namespace lumora {

namespace {

// Handed to sanitizedFileName by planCopy as its fallback. It can only show in the name of the
// stored copy; the entry's originalFilename stays as it was handed in.
constexpr std::string_view referenceFallbackName = "Reference File";

// Nothing means the bytes do not decode, which is different from an index that decodes to no
// scopes. readIndex and isReadableIndex both go through here, so they agree on which bytes count
// as an index.
std::optional<ReferenceFileLibraryStore::Index> decodeIndex(std::string_view bytes) {
    return decodeStored<ReferenceFileLibraryStore::Index>(bytes);
}

// A template because PlannedCopy is a private type of the store: this free function cannot name
// it, but can deduce it.
template <typename Plan>
std::vector<std::filesystem::path> plannedCopies(const std::vector<Plan>& planned) {
    std::vector<std::filesystem::path> copies;
    for (const auto& plan : planned) {
        copies.push_back(plan.copy);
    }
    return copies;
}

// Undoes the copies of a failed import or restore. Callers pass only copies that succeeded, not
// the planned ones.
void removeCopies(const std::vector<std::filesystem::path>& copies) {
    for (const auto& copy : copies) {
        detail::removeQuietly(copy);
    }
}

}  // namespace

// These pairs are names on disk. A changed index name makes an existing library read as empty,
// since a missing index lists nothing. The three pairs differ in both parts, so stores under one
// root share neither an index nor a files folder.
ReferenceFileLibraryNames ReferenceFileLibraryNames::referenceFiles() {
    return {"referenceFileLibrary.json", "ReferenceFileLibrary"};
}

ReferenceFileLibraryNames ReferenceFileLibraryNames::shotLists() {
    return {"shotListLibrary.json", "ShotListLibrary"};
}

ReferenceFileLibraryNames ReferenceFileLibraryNames::callSheets() {
    return {"callSheetLibrary.json", "CallSheetLibrary"};
}

// The observer is copied out of writing before writing is moved from. That holds because
// writeStepObserver_ is declared before writing_, and members are initialised in declaration
// order. The clock is kept by reference and must outlive the store.
ReferenceFileLibraryStore::ReferenceFileLibraryStore(std::filesystem::path root,
                                                     ReferenceFileLibraryNames names,
                                                     platform::Clock& clock, UuidSource newUuid,
                                                     StoredFileWriting writing)
    : root_(std::move(root)),
      names_(std::move(names)),
      clock_(clock),
      newUuid_(std::move(newUuid)),
      writeStepObserver_(writing.observer),
      writing_(std::move(writing)) {}

// An absolute stored path would replace the root here, as operator/ does with an absolute
// right-hand side. The result may thus lie outside the library, which is why deletions and their
// journal test it with isInsideFilesFolder.
std::filesystem::path ReferenceFileLibraryStore::fileURL(const ReferenceFileAsset& asset) const {
    return root_ / asset.storedRelativePath;
}

bool ReferenceFileLibraryStore::isReadableIndex(std::string_view bytes) {
    return decodeIndex(bytes).has_value();
}

ReferenceFileLibraryStore::Index ReferenceFileLibraryStore::readIndex() const {
    const auto bytes = platform::readWholeFile(indexURL());
    if (!bytes) {
        return {};
    }
    return decodeIndex(*bytes).value_or(Index{});
}

// Logs a failure as well as returning it, so callers only need to undo their copies and pass the
// error on.
std::expected<void, std::string> ReferenceFileLibraryStore::saveIndex(const Index& index) const {
    auto written =
        detail::writeLibraryFile(indexURL(), encodeStoredValue(index), isReadableIndex, writing_);
    if (!written) {
        log::line("Lumora reference library save failed: " + written.error());
    }
    return written;
}

std::vector<ReferenceFileAsset> ReferenceFileLibraryStore::assets(ReferenceFileScope scope,
                                                                  int setSlot) const {
    // Not const, so that the found list can be moved out of this local index; with a const index
    // the same move would quietly copy.
    auto index = readIndex();
    const auto found = index.find(libraryScopeKey(scope, setSlot));
    return found == index.end() ? std::vector<ReferenceFileAsset>{} : std::move(found->second);
}

// The call is qualified because this member hides the free function of the same name.
std::string ReferenceFileLibraryStore::relativeStoragePath(const std::filesystem::path& url) const {
    return lumora::relativeStoragePath(root_, url);
}

// A session name adds one folder level: files folder, session, scope key. A missing name, or one
// that trimmedNonEmpty turns down, gives files folder, scope key.
std::filesystem::path ReferenceFileLibraryStore::importFolderURL(
    const std::optional<std::string>& sessionName, const std::string& scopeKey) const {
    const auto trimmed = sessionName ? trimmedNonEmpty(*sessionName) : std::nullopt;
    if (trimmed) {
        return filesFolderURL() / sessionFolderName(*trimmed) / scopeKey;
    }
    return filesFolderURL() / scopeKey;
}

// Call it once the file is in place: the byte count is read from disk and becomes 0 when it cannot
// be read.
ReferenceFileAsset ReferenceFileLibraryStore::newAsset(
    Uuid id, std::string originalFilename, const std::filesystem::path& storedFile) const {
    return {
        .id = id,
        .originalFilename = std::move(originalFilename),
        .storedRelativePath = relativeStoragePath(storedFile),
        .byteCount = detail::fileByteCount(storedFile).value_or(0),
        .importedAt = wholeSeconds(clock_.now()),
    };
}

// Draws two identities: the first makes the stored name, as in "<uuid>_plan.pdf", the second
// becomes the entry's id, so the id cannot be read off the file name. Nothing touches the disk
// here, so the journal can name the copy before it exists.
auto ReferenceFileLibraryStore::planCopy(std::filesystem::path source, std::string originalFilename,
                                         const std::filesystem::path& folder) const -> PlannedCopy {
    auto copy = folder / (newUuid_().string() + "_" +
                          sanitizedFileName(originalFilename, std::nullopt, referenceFallbackName));
    return {std::move(source), std::move(originalFilename), std::move(copy), newUuid_()};
}

// Has to succeed before the first copy or deletion. Callers hold the returned journal in a local
// until they return, so it outlives the index save and the deletions.
std::expected<detail::LibraryJournal, std::string> ReferenceFileLibraryStore::beginJournal(
    const std::vector<std::filesystem::path>& files) const {
    auto journal = detail::LibraryJournal::begin(root_, names_.indexFilename, files, writing_);
    if (!journal) {
        log::line("Lumora reference library save failed: " + journal.error());
    }
    return journal;
}

// Uses the same test as deleteStoredFile, so the journal names just the files the removal will go
// on to delete.
std::vector<std::filesystem::path> ReferenceFileLibraryStore::storedFilesInside(
    const std::vector<ReferenceFileAsset>& assets) const {
    std::vector<std::filesystem::path> files;
    for (const auto& asset : assets) {
        if (auto file = fileURL(asset); isInsideFilesFolder(file)) {
            files.push_back(std::move(file));
        }
    }
    return files;
}

bool ReferenceFileLibraryStore::isInsideFilesFolder(const std::filesystem::path& file) const {
    return detail::liesInside(filesFolderURL(), file);
}

// Runs before the index is saved, so a process ended in the observer leaves a copy that is
// journaled but not listed.
void ReferenceFileLibraryStore::notifyCopied(const std::filesystem::path& copy) const {
    if (writeStepObserver_) {
        writeStepObserver_("file copied in", copy);
    }
}

// Called after the index without the entry is saved. A failure can be ignored for that reason: the
// file left behind is no longer listed by this scope's entry.
void ReferenceFileLibraryStore::deleteStoredFile(const ReferenceFileAsset& asset) const {
    const auto file = fileURL(asset);
    if (!isInsideFilesFolder(file)) {
        return;
    }
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    if (writeStepObserver_) {
        writeStepObserver_("file deleted", file);
    }
}

// Every usable URL gets its own stored name, so the same file given twice is copied and listed
// twice. When all URLs are skipped, the journal and the unchanged list are still written and
// addedCount is 0.
auto ReferenceFileLibraryStore::importFiles(const std::vector<std::filesystem::path>& urls,
                                            ReferenceFileScope scope, int setSlot,
                                            const std::optional<std::string>& sessionName)
    -> Result<ReferenceFileLibraryChange> {
    if (urls.empty()) {
        return ReferenceFileLibraryChange{.assets = assets(scope, setSlot)};
    }
    auto index = readIndex();
    const auto key = libraryScopeKey(scope, setSlot);
    // A working copy: the index in memory keeps the old list until the copying is over.
    auto list = index[key];
    const auto folder = importFolderURL(sessionName, key);
    std::vector<PlannedCopy> planned;
    for (const auto& url : urls) {
        if (detail::fileExists(url) && !detail::isFolder(url)) {
            planned.push_back(planCopy(url, detail::lastPathComponent(url.string()), folder));
        }
    }
    const auto journal = beginJournal(plannedCopies(planned));
    if (!journal) {
        return std::unexpected(journal.error());
    }
    // Made once the journal is written, as a refused journal ends the import; a folder that
    // cannot be made shows in each copy's logged failure.
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    std::vector<std::filesystem::path> copies;
    for (const auto& [url, name, destination, id] : planned) {
        if (auto copied = detail::copyFileReplacing(url, destination, writing_); !copied) {
            log::line("Lumora reference import failed: " + copied.error());
            // A file that cannot be read is left out; a disk that refuses the copies ends the
            // import where it began.
            if (detail::isDiskRefusal(copied.error())) {
                removeCopies(copies);
                return std::unexpected(copied.error());
            }
            continue;
        }
        // Recorded only after the copy succeeded, as this list drives both the undo and the count.
        // Of three URLs, with one a folder and one unreadable, two are planned, one lands here and
        // addedCount is 1.
        copies.push_back(destination);
        list.push_back(newAsset(id, name, destination));
        notifyCopied(destination);
    }
    index[key] = list;
    if (auto saved = saveIndex(index); !saved) {
        removeCopies(copies);
        return std::unexpected(saved.error());
    }
    return ReferenceFileLibraryChange{.assets = std::move(list), .addedCount = copies.size()};
}

// Lists files where they lie. Unlike an import it takes no session name, and paths that are
// missing, folders or outside the files folder are passed over without an error.
auto ReferenceFileLibraryStore::registerLibraryFiles(const std::vector<std::filesystem::path>& urls,
                                                     ReferenceFileScope scope, int setSlot)
    -> Result<ReferenceFileLibraryChange> {
    if (urls.empty()) {
        return ReferenceFileLibraryChange{.assets = assets(scope, setSlot)};
    }
    auto index = readIndex();
    const auto key = libraryScopeKey(scope, setSlot);
    auto list = index[key];
    std::set<std::string> listedPaths;
    for (const auto& asset : list) {
        listedPaths.insert(asset.storedRelativePath);
    }
    std::size_t added = 0;
    for (const auto& url : urls) {
        // The checks, the duplicate test and the stored path all use the resolved path, so they
        // judge the same file.
        const std::filesystem::path resolved = detail::resolvedPathText(url);
        if (!detail::fileExists(resolved) || detail::isFolder(resolved) ||
            !isInsideFilesFolder(resolved)) {
            continue;
        }
        auto relative = relativeStoragePath(resolved);
        // The insert both tests and marks, which also catches repeats within one call. With a.pdf
        // listed, the URLs a.pdf, b.pdf, b.pdf add one entry.
        if (!listedPaths.insert(relative).second) {
            continue;
        }
        list.push_back(
            newAsset(newUuid_(), detail::lastPathComponent(resolved.string()), resolved));
        ++added;
    }
    index[key] = list;
    if (auto saved = saveIndex(index); !saved) {
        return std::unexpected(saved.error());
    }
    return ReferenceFileLibraryChange{.assets = std::move(list), .addedCount = added};
}

auto ReferenceFileLibraryStore::removeAsset(const Uuid& id, ReferenceFileScope scope, int setSlot)
    -> Result<std::optional<std::vector<ReferenceFileAsset>>> {
    auto index = readIndex();
    const auto key = libraryScopeKey(scope, setSlot);
    // A reference, so the erase below changes the index that is saved. For an unknown key this
    // adds an empty list, which is dropped with the local index when nothing is found.
    auto& list = index[key];
    const auto found = std::ranges::find(list, id, &ReferenceFileAsset::id);
    if (found == list.end()) {
        // A success holding no list: an unknown identity is not an error.
        return std::nullopt;
    }
    // Copied, because the erase invalidates the iterator and the entry's path is needed for the
    // journal and the deletion.
    const auto removed = *found;
    std::erase_if(list, [&](const ReferenceFileAsset& asset) { return asset.id == id; });
    const auto journal = beginJournal(storedFilesInside({removed}));
    if (!journal) {
        return std::unexpected(journal.error());
    }
    if (auto saved = saveIndex(index); !saved) {
        return std::unexpected(saved.error());
    }
    // Last on purpose: had the index not been saved, the entry would still be listed and need its
    // file.
    deleteStoredFile(removed);
    return std::optional(list);
}

std::vector<ReferenceFileAsset> ReferenceFileLibraryStore::removeFile(const Uuid& id,
                                                                      ReferenceFileScope scope,
                                                                      int setSlot) {
    // The result has two layers: the outer one tells failure, the inner one an unknown identity.
    // Both end in a fresh read of the stored list.
    auto removed = removeAsset(id, scope, setSlot);
    if (!removed) {
        log::line("Lumora reference removal failed: " + removed.error());
    } else if (*removed) {
        return std::move(**removed);
    }
    return assets(scope, setSlot);
}

auto ReferenceFileLibraryStore::removeAll(ReferenceFileScope scope, int setSlot)
    -> Result<std::vector<ReferenceFileAsset>> {
    auto index = readIndex();
    const auto key = libraryScopeKey(scope, setSlot);
    // Leaves an empty list under the key and keeps the old entries for the deletions below.
    const auto removed = std::exchange(index[key], {});
    // The list is emptied first: files of entries that stay listed are never deleted. Files
    // that a crash keeps from being deleted are listed nowhere then, and go at the next start.
    const auto journal = beginJournal(storedFilesInside(removed));
    if (!journal) {
        return std::unexpected(journal.error());
    }
    if (auto saved = saveIndex(index); !saved) {
        return std::unexpected(saved.error());
    }
    for (const auto& asset : removed) {
        deleteStoredFile(asset);
    }
    return std::vector<ReferenceFileAsset>{};
}

auto ReferenceFileLibraryStore::restoreFromPreset(ReferenceFileScope scope, int targetSetSlot,
                                                  const ReferenceFileLibraryStore& source,
                                                  int sourceSetSlot)
    -> Result<std::vector<ReferenceFileAsset>> {
    const auto sourceList = source.assets(scope, sourceSetSlot);
    // Returns either the error of the clearing or, for an empty source, the empty list. Past this
    // point the target's emptied list is already saved, so a later error leaves the scope without
    // its former entries.
    if (auto cleared = removeAll(scope, targetSetSlot); !cleared || sourceList.empty()) {
        return cleared;
    }
    auto index = readIndex();
    const auto key = libraryScopeKey(scope, targetSetSlot);
    const auto folder = filesFolderURL() / key;
    // Each plan refers to its entry in sourceList, which must stay alive and unchanged until the
    // loop below is done. Entries whose file is gone are not planned: three entries with one file
    // missing give two.
    std::vector<std::pair<PlannedCopy, const ReferenceFileAsset&>> planned;
    for (const auto& entry : sourceList) {
        if (auto sourceFile = source.fileURL(entry); detail::fileExists(sourceFile)) {
            planned.emplace_back(planCopy(std::move(sourceFile), entry.originalFilename, folder),
                                 entry);
        }
    }
    std::vector<std::filesystem::path> journaled;
    for (const auto& [plan, entry] : planned) {
        journaled.push_back(plan.copy);
    }
    const auto journal = beginJournal(journaled);
    if (!journal) {
        return std::unexpected(journal.error());
    }
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    std::vector<ReferenceFileAsset> list;
    std::vector<std::filesystem::path> copies;
    for (const auto& [plan, entry] : planned) {
        if (auto copied = detail::copyFileReplacing(plan.source, plan.copy, writing_); !copied) {
            log::line("Lumora preset file restore failed: " + copied.error());
            // A preset's files come whole or not at all: the load puts everything back.
            removeCopies(copies);
            return std::unexpected(copied.error());
        }
        copies.push_back(plan.copy);
        notifyCopied(plan.copy);
        auto asset = newAsset(plan.id, entry.originalFilename, plan.copy);
        // newAsset would record 0 bytes for an unreadable size and the present time. The source
        // entry's byte count and import date are used instead.
        asset.byteCount = detail::fileByteCount(plan.copy).value_or(entry.byteCount);
        asset.importedAt = entry.importedAt;
        list.push_back(std::move(asset));
    }
    index[key] = list;
    if (auto saved = saveIndex(index); !saved) {
        removeCopies(copies);
        return std::unexpected(saved.error());
    }
    return list;
}

// Passes the same root and index filename that beginJournal gives to the journal, so the two calls
// have to change together.
void ReferenceFileLibraryStore::removeInterruptedImports() const {
    detail::removeUnlistedCopies(root_, filesFolderURL(), names_.indexFilename);
}

}  // namespace lumora
