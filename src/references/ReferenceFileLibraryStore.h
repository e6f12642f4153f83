#pragma once

#include <cstddef>
#include <expected>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "model/ReferenceFileAsset.h"
#include "model/SettingsEnumerations.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "references/LibraryPaths.h"
#include "references/detail/LibraryJournal.h"
#include "storage/StoredFileWrite.h"

namespace lumora {

// The names that tell the three file libraries apart.
struct ReferenceFileLibraryNames {
    std::string indexFilename;
    std::string filesFolderName;

    static ReferenceFileLibraryNames referenceFiles();
    static ReferenceFileLibraryNames shotLists();
    static ReferenceFileLibraryNames callSheets();
};

// What an import or a registration left: the scope's list and how many entries it added.
struct ReferenceFileLibraryChange {
    std::vector<ReferenceFileAsset> assets;
    std::size_t addedCount = 0;

    bool operator==(const ReferenceFileLibraryChange&) const = default;
};

// One file library (reference files, shot lists or call sheets) under a root: copies of the
// handed-in files and an index that lists them per scope key. Nothing is cached: every
// operation reads the index afresh and writes it whole, so two stores over one root (the two
// strips) never interleave inside an operation. Main thread only.
//
// An index that exists but does not decode reads as empty and is kept aside before it is
// written over. A failed index write is returned as the operation's error; files the
// operation copied in are deleted again, and files it would delete are kept. The files an
// operation copies in or deletes are first recorded in a journal (a failure to write it is the
// operation's error, before anything changed), so that a crash leaves nothing the next start
// cannot finish.
class ReferenceFileLibraryStore {
public:
    using Index = std::map<std::string, std::vector<ReferenceFileAsset>>;
    // Whether bytes are an index this store reads its files from.
    static bool isReadableIndex(std::string_view bytes);
    template <typename T>
    using Result = std::expected<T, std::string>;

    // The observer is told each step of a write and each file copied in or deleted (tests end
    // the process there).
    ReferenceFileLibraryStore(std::filesystem::path root, ReferenceFileLibraryNames names,
                              platform::Clock& clock, UuidSource newUuid,
                              StoredFileWriting writing = {});

    const std::filesystem::path& rootURL() const { return root_; }
    const std::string& indexFilename() const { return names_.indexFilename; }
    const std::string& filesFolderName() const { return names_.filesFolderName; }
    std::filesystem::path indexURL() const { return root_ / names_.indexFilename; }
    std::filesystem::path filesFolderURL() const { return root_ / names_.filesFolderName; }
    // Where an entry's file is found.
    std::filesystem::path fileURL(const ReferenceFileAsset& asset) const;

    // The scope's list as stored; an unreadable index lists nothing.
    std::vector<ReferenceFileAsset> assets(ReferenceFileScope scope, int setSlot) const;

    // Copies each existing regular file into the import folder under a fresh stored name and
    // lists it; folders and missing paths are skipped, and so is a file whose copy fails
    // (logged). No URLs: nothing is written.
    Result<ReferenceFileLibraryChange> importFiles(const std::vector<std::filesystem::path>& urls,
                                                   ReferenceFileScope scope, int setSlot,
                                                   const std::optional<std::string>& sessionName);
    // Lists files that already lie in the files folder and are not listed yet; copies nothing.
    Result<ReferenceFileLibraryChange> registerLibraryFiles(
        const std::vector<std::filesystem::path>& urls, ReferenceFileScope scope, int setSlot);
    // The remaining list; none when no entry of the scope has that identity (nothing is
    // written); an error when the index cannot be written (the file then stays).
    Result<std::optional<std::vector<ReferenceFileAsset>>> removeAsset(const Uuid& id,
                                                                       ReferenceFileScope scope,
                                                                       int setSlot);
    // removeAsset that never fails: a failure is logged, and the list is then as stored.
    std::vector<ReferenceFileAsset> removeFile(const Uuid& id, ReferenceFileScope scope,
                                               int setSlot);
    // Empties the scope's list, then deletes the stored files of its entries.
    Result<std::vector<ReferenceFileAsset>> removeAll(ReferenceFileScope scope, int setSlot);
    // Empties the target scope, then copies every file of the source scope that still exists
    // into the target key's folder and lists it with its handed-in name and import date.
    Result<std::vector<ReferenceFileAsset>> restoreFromPreset(
        ReferenceFileScope scope, int targetSetSlot, const ReferenceFileLibraryStore& source,
        int sourceSetSlot);

    // Run at start, before any operation of the libraries under the root: removes the copies
    // in the files folder that an import, a restore or a removal cut short left, as their
    // journals name them and no index under the root lists them. Nothing else is touched, and a
    // journal or an index that cannot be read whole removes nothing.
    void removeInterruptedImports() const;

    std::string relativeStoragePath(const std::filesystem::path& url) const;
    std::filesystem::path importFolderURL(const std::optional<std::string>& sessionName,
                                          const std::string& scopeKey) const;

private:
    Index readIndex() const;
    std::expected<void, std::string> saveIndex(const Index& index) const;
    ReferenceFileAsset newAsset(Uuid id, std::string originalFilename,
                                const std::filesystem::path& storedFile) const;
    // The stored name of a copy of the named file, in the folder, and its entry's identity.
    struct PlannedCopy {
        std::filesystem::path source;
        std::string originalFilename;
        std::filesystem::path copy;
        Uuid id;
    };
    PlannedCopy planCopy(std::filesystem::path source, std::string originalFilename,
                         const std::filesystem::path& folder) const;
    // Records the files an operation is about to copy in or delete; logged on failure.
    std::expected<detail::LibraryJournal, std::string> beginJournal(
        const std::vector<std::filesystem::path>& files) const;
    // The stored files of the entries that lie inside the files folder.
    std::vector<std::filesystem::path> storedFilesInside(
        const std::vector<ReferenceFileAsset>& assets) const;
    bool isInsideFilesFolder(const std::filesystem::path& file) const;
    void notifyCopied(const std::filesystem::path& copy) const;
    // Deletes the entry's file when it lies inside the files folder, ignoring a failure.
    void deleteStoredFile(const ReferenceFileAsset& asset) const;

    std::filesystem::path root_;
    ReferenceFileLibraryNames names_;
    platform::Clock& clock_;
    UuidSource newUuid_;
    platform::WriteStepObserver writeStepObserver_;
    StoredFileWriting writing_;
};

}  // namespace lumora
