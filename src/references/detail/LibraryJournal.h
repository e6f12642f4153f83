#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AtomicFile.h"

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
// None unless the bytes hold a whole record whose files are plain relative paths.
std::optional<LibraryJournalRecord> decodeLibraryJournal(std::string_view bytes);

// An exclusive lock on a file, held until destroyed. A killed process lets go of its locks, so
// a journal whose lock can be taken belongs to no running operation.
class HeldFileLock {
public:
    // None when another holds the lock or the file cannot be opened (a link is not followed).
    static std::optional<HeldFileLock> tryTake(const std::filesystem::path& file);
    HeldFileLock(HeldFileLock&& other) noexcept;
    HeldFileLock& operator=(HeldFileLock&& other) noexcept;
    HeldFileLock(const HeldFileLock&) = delete;
    HeldFileLock& operator=(const HeldFileLock&) = delete;
    ~HeldFileLock();

    const std::filesystem::path& file() const { return file_; }

private:
    HeldFileLock(std::filesystem::path file, int descriptor);

    std::filesystem::path file_;
    int descriptor_ = -1;
};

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
        const std::vector<std::filesystem::path>& files,
        const platform::WriteStepObserver& observer = {});
    LibraryJournal(LibraryJournal&& other) noexcept;
    LibraryJournal& operator=(LibraryJournal&&) noexcept;
    LibraryJournal(const LibraryJournal&) = delete;
    LibraryJournal& operator=(const LibraryJournal&) = delete;
    ~LibraryJournal();

private:
    LibraryJournal() = default;
    LibraryJournal(std::filesystem::path file, HeldFileLock lock);
    void finish();

    std::filesystem::path file_;
    std::optional<HeldFileLock> lock_;
};

}  // namespace lumora::detail
