/*
 * Keeps a record on disk of the files an operation is working on, next to a lock file held for as
 * long as the operation runs. Starting a journal takes the lock and then writes the listing name
 * and the relative file paths as JSON; finishing removes both files and then releases the lock.
 * The journal object owns that lock, so moving the object hands over the duty to finish, and
 * destroying it finishes whatever is still open.
 */
#include "references/detail/LibraryJournal.h"

#include <utility>

#include "model/StoredJson.h"
#include "model/Uuid.h"
#include "references/LibraryPaths.h"
#include "storage/detail/FileErrors.h"

namespace lumora::detail {

std::filesystem::path libraryJournalFolder(const std::filesystem::path& root) {
    return root / ".libraryJournal";
}

// Journal and lock share a stem, "x.json" and "x.lock", so either name leads to its partner.
std::filesystem::path libraryJournalLockFile(const std::filesystem::path& journalFile) {
    auto lock = journalFile;
    return lock.replace_extension(".lock");
}

// The two keys must stay the same as those the decoder looks up.
std::string encodeLibraryJournal(const LibraryJournalRecord& record) {
    return encodeStored(Json{{"listing", record.listingFilename}, {"files", record.files}});
}

// Strict by design of its checks: one missing key, wrong type or unacceptable path rejects the
// whole record, so a caller never gets a partial file list.
std::optional<LibraryJournalRecord> decodeLibraryJournal(std::string_view bytes) {
    const auto json = parseJson(bytes);
    if (!json || !json->is_object()) {
        return std::nullopt;
    }
    const auto listing = json->find("listing");
    const auto files = json->find("files");
    if (listing == json->end() || !listing->is_string() || files == json->end() ||
        !files->is_array()) {
        return std::nullopt;
    }
    LibraryJournalRecord record{.listingFilename = listing->get<std::string>()};
    for (const auto& file : *files) {
        if (!file.is_string()) {
            return std::nullopt;
        }
        const std::filesystem::path path = file.get<std::string>();
        const auto normal = path.lexically_normal();
        // Paths must be relative, already in normal form and not climb above the root: "/x",
        // "a/../b" and "../x" are all turned down. The empty check comes first because an empty
        // path has no first component to read.
        if (path.empty() || path.is_absolute() || normal != path || *normal.begin() == "..") {
            return std::nullopt;
        }
        record.files.push_back(file.get<std::string>());
    }
    return record;
}

LibraryJournal::LibraryJournal(std::filesystem::path file, platform::HeldFileLock lock)
    : file_(std::move(file)), lock_(std::move(lock)) {}

// A moved-from optional would still count as holding a lock. Exchanging it for none makes the
// source's destructor do nothing, so it cannot finish the journal that now belongs here.
LibraryJournal::LibraryJournal(LibraryJournal&& other) noexcept
    : file_(std::move(other.file_)), lock_(std::exchange(other.lock_, std::nullopt)) {}

// This object's own journal is finished before the other's is taken over, as its path and lock
// would otherwise be overwritten with the files still on disk.
LibraryJournal& LibraryJournal::operator=(LibraryJournal&& other) noexcept {
    if (this != &other) {
        finish();
        file_ = std::move(other.file_);
        lock_ = std::exchange(other.lock_, std::nullopt);
    }
    return *this;
}

LibraryJournal::~LibraryJournal() {
    finish();
}

// Can be called repeatedly: without a lock, as after a move, an earlier finish or a start with no
// files, it does nothing. Failed removals are ignored.
void LibraryJournal::finish() {
    if (!lock_) {
        return;
    }
    // The journal before its lock: a journal found without a lock held is one to act on, and
    // acting on a finished operation's journal deletes nothing that a listing names.
    std::error_code ignored;
    std::filesystem::remove(file_, ignored);
    std::filesystem::remove(lock_->file(), ignored);
    lock_.reset();
}

// The caller must keep the returned journal alive for the whole operation, since dropping it
// finishes it at once. With no files it returns a journal that holds no lock and leaves nothing on
// disk.
std::expected<LibraryJournal, std::string> LibraryJournal::begin(
    const std::filesystem::path& root, std::string_view listingFilename,
    const std::vector<std::filesystem::path>& files, const StoredFileWriting& writing) {
    if (files.empty()) {
        return LibraryJournal();
    }
    LibraryJournalRecord record{.listingFilename = std::string(listingFilename)};
    for (const auto& file : files) {
        record.files.push_back(relativeStoragePath(root, file));
    }
    const auto folder = libraryJournalFolder(root);
    // A run that may not change the data folder makes not even the journal's folder; the
    // refusal counts as the journal's failed write.
    if (writing.admit) {
        if (auto admitted = writing.admit(); !admitted) {
            if (writing.told) {
                writing.told(folder, admitted);
            }
            return std::unexpected(admitted.error());
        }
    }
    if (auto created = createFolder(folder); !created) {
        return std::unexpected(created.error());
    }
    // A random name lets several operations keep their journals side by side in the same folder.
    const auto file = folder / (Uuid::random().string() + ".json");
    // The lock is taken before the journal is written, so the journal never appears without its
    // lock held while the operation is starting.
    auto lock = platform::HeldFileLock::tryTake(libraryJournalLockFile(file));
    if (!lock) {
        return std::unexpected("\"" + libraryJournalLockFile(file).string() +
                               "\": the journal's lock cannot be taken");
    }
    const auto bytes = encodeLibraryJournal(record);
    // A fresh name: nothing stands there to keep.
    const std::optional<std::string> nothing = std::string();
    // If the journal cannot be written, its lock file is removed too, so a failed start leaves no
    // stray lock behind.
    if (auto written = writeStoredFile(writing, file, bytes, nothing); !written) {
        std::error_code ignored;
        std::filesystem::remove(lock->file(), ignored);
        return std::unexpected(written.error());
    }
    return LibraryJournal(file, std::move(*lock));
}

}  // namespace lumora::detail
