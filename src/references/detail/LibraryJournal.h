#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/HeldFileLock.h"
#include "storage/StoredFileWrite.h"

namespace lumora::detail {

// The hidden folder under a storage root that holds the journals of the library operations in
// flight (a preset's snapshot leaves hidden items out).
std::filesystem::path libraryJournalFolder(const std::filesystem::path& root);

// What one operation records before it makes or deletes files: the listing it changes and the
// files, relative to the root with components joined by "/".
struct LibraryJournalRecord {
    std::string listingFilename;
    std::vector<std::string> files;

    bool operator==(const LibraryJournalRecord&) const = default;
};

std::string encodeLibraryJournal(const LibraryJournalRecord& record);
// None unless the bytes hold a whole record whose files are plain relative paths. Keys it does
// not know (a later version's) are passed over.
std::optional<LibraryJournalRecord> decodeLibraryJournal(std::string_view bytes);

// The lock a journal is held by while its operation runs: "<id>.lock" beside "<id>.json".
std::filesystem::path libraryJournalLockFile(const std::filesystem::path& journalFile);

// One add, restore or removal's journal. Written (atomically, under a lock of its own) before
// the operation makes or deletes any of the files, and removed with its lock when the
// operation ends, however it ends. The start sweep acts only on journals whose lock no running
// operation holds.
class LibraryJournal {
public:
    // No files: nothing is written. Otherwise the failure to write the journal, in which case
    // the operation must not go on.
    static std::expected<LibraryJournal, std::string> begin(
        const std::filesystem::path& root, std::string_view listingFilename,
        const std::vector<std::filesystem::path>& files, const StoredFileWriting& writing = {});
    LibraryJournal(LibraryJournal&& other) noexcept;
    LibraryJournal& operator=(LibraryJournal&&) noexcept;
    LibraryJournal(const LibraryJournal&) = delete;
    LibraryJournal& operator=(const LibraryJournal&) = delete;
    ~LibraryJournal();

private:
    LibraryJournal() = default;
    LibraryJournal(std::filesystem::path file, platform::HeldFileLock lock);
    void finish();

    std::filesystem::path file_;
    std::optional<platform::HeldFileLock> lock_;
};

}  // namespace lumora::detail
