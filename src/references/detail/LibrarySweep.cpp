#include "references/detail/LibrarySweep.h"

#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "model/StoredJson.h"
#include "model/Uuid.h"
#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "references/MoodboardLibraryStore.h"
#include "references/ReferenceFileLibraryStore.h"
#include "references/detail/LibraryFiles.h"
#include "references/detail/LibraryJournal.h"
#include "storage/UnreadableFile.h"
#include "storage/detail/FileErrors.h"

namespace lumora::detail {

namespace {

// A file as the file system knows it, whatever path leads to it.
using FileIdentity = std::pair<dev_t, ino_t>;

std::optional<FileIdentity> identityOf(const std::filesystem::path& file) {
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return FileIdentity{status.st_dev, status.st_ino};
}

// The paths a listing's entries name, relative ones taken under the root; none when the
// listing exists but cannot be read or decoded whole. A missing listing names nothing.
std::optional<std::vector<std::filesystem::path>> sweepListedFiles(
    const std::filesystem::path& root, std::string_view listingFilename) {
    const auto listing = root / listingFilename;
    std::error_code error;
    const auto status = std::filesystem::symlink_status(listing, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        return std::vector<std::filesystem::path>{};
    }
    if (error) {
        return std::nullopt;
    }
    const auto bytes = platform::readWholeFile(listing);
    if (!bytes) {
        return std::nullopt;
    }
    std::vector<std::filesystem::path> files;
    if (listingFilename != MoodboardLibraryStore::boardFilename) {
        const auto decoded = decodeStored<ReferenceFileLibraryStore::Index>(*bytes);
        if (!decoded) {
            return std::nullopt;
        }
        for (const auto& [key, list] : *decoded) {
            for (const auto& asset : list) {
                files.push_back(root / asset.storedRelativePath);
            }
        }
        return files;
    }
    // Only a board the store can read: one it reads as empty may still name copies.
    const auto board = parseJson(*bytes);
    if (!board || !MoodboardLibraryStore::isReadableBoard(*bytes)) {
        return std::nullopt;
    }
    for (const auto& [key, collection] : board->items()) {
        for (const auto& asset : collection.at("assets")) {
            for (const auto* field : {"storedRelativePath", "externalFilePath"}) {
                const auto path = asset.find(field);
                if (path == asset.end() || !path->is_string() || path->get<std::string>().empty()) {
                    continue;
                }
                const std::filesystem::path file = path->get<std::string>();
                files.push_back(file.is_absolute() ? file : root / file);
            }
        }
    }
    return files;
}

// The listings under the root: the three file libraries' indexes and the contact-sheet board.
std::vector<std::string> sweepListingFilenames() {
    return {ReferenceFileLibraryNames::referenceFiles().indexFilename,
            ReferenceFileLibraryNames::shotLists().indexFilename,
            ReferenceFileLibraryNames::callSheets().indexFilename,
            std::string(MoodboardLibraryStore::boardFilename)};
}

// The files the listings under the root name, by identity; none when the library's own listing
// cannot be read. Another library's listing that cannot be read stops only that library's own
// sweep: this one removes only copies its own cut-short operations made under fresh names, which
// no other library's operation lists.
std::optional<std::set<FileIdentity>> sweepListedIdentities(const std::filesystem::path& root,
                                                            std::string_view ownListingFilename) {
    std::set<FileIdentity> listed;
    for (const auto& listingFilename : sweepListingFilenames()) {
        const auto files = sweepListedFiles(root, listingFilename);
        if (!files && listingFilename == ownListingFilename) {
            log::line("Lumora library sweep stopped: " + listingFilename + " cannot be read");
            return std::nullopt;
        }
        if (!files) {
            log::line("Lumora library sweep of " + std::string(ownListingFilename) +
                      " goes on without " + listingFilename + ": it cannot be read");
            continue;
        }
        for (const auto& file : *files) {
            if (const auto identity = identityOf(file)) {
                listed.insert(*identity);
            }
        }
    }
    return listed;
}

// A journal no running operation holds, with its lock taken so that no other sweep acts on it.
struct AbandonedJournal {
    std::filesystem::path file;
    platform::HeldFileLock lock;
    LibraryJournalRecord record;
};

// Removes one file (never a folder's contents); whether nothing is left there.
bool sweepRemoveFile(const std::filesystem::path& file) {
    std::error_code error;
    std::filesystem::remove(file, error);
    return !error;
}

// The journal's identity when the name is one of its files: "<id>.json", "<id>.lock", or a
// temporary file an atomic write of "<id>.json" left.
std::optional<std::string> sweepJournalId(const std::string& name) {
    const auto target = platform::atomicWriteTargetName(name).value_or(name);
    const std::filesystem::path path = target;
    const bool temporary = target != name;
    const auto extension = path.extension().string();
    if (!Uuid::parse(path.stem().string()) ||
        (extension != ".json" && (temporary || extension != ".lock"))) {
        return std::nullopt;
    }
    return path.stem().string();
}

struct SweepJournals {
    // Of the given listing, and of others (whose sweep runs apart).
    std::vector<AbandonedJournal> own;
    // Locks and temporary files of journals that were never written whole, or were removed.
    std::vector<std::pair<platform::HeldFileLock, std::vector<std::filesystem::path>>> leftovers;
};

bool sweepIsOfType(const std::filesystem::path& item, std::filesystem::file_type type) {
    std::error_code error;
    return std::filesystem::symlink_status(item, error).type() == type;
}

// A journal the sweep cannot trust is renamed beside it, so that no later sweep acts on it or
// stops at it, and the files it names stay as they are.
void setJournalAside(const std::filesystem::path& journal, const std::string& reason) {
    log::line("Lumora library sweep set a journal aside: " + journal.string() + " " + reason);
    if (auto kept = moveUnreadableFileAside(journal); !kept) {
        log::line("Lumora library sweep could not set a journal aside: " + kept.error());
    }
}

// Why the sweep of the folder's library cannot act on the record; none when it can.
std::optional<std::string> sweepDistrust(const LibraryJournalRecord& record,
                                         const std::filesystem::path& root,
                                         const std::filesystem::path& folder,
                                         std::string_view ownListingFilename) {
    const auto listings = sweepListingFilenames();
    if (std::ranges::find(listings, record.listingFilename) == listings.end()) {
        return "names an unknown listing, " + record.listingFilename;
    }
    // A journal naming a file outside the folder was not written by this library's operations.
    if (record.listingFilename == ownListingFilename &&
        !std::ranges::all_of(record.files, [&](const std::string& file) {
            return liesInside(folder, root / file);
        })) {
        return "names a file outside " + folder.string();
    }
    return std::nullopt;
}

// The journals no running operation holds; those that cannot be trusted are set aside on the
// way. None when the journal folder cannot be listed.
std::optional<SweepJournals> sweepAbandonedJournals(const std::filesystem::path& root,
                                                    const std::filesystem::path& libraryFolder,
                                                    std::string_view ownListingFilename) {
    const auto folder = libraryJournalFolder(root);
    std::map<std::string, std::vector<std::filesystem::path>> filesById;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        if (const auto id = sweepJournalId(entry->path().filename().string())) {
            filesById[*id].push_back(entry->path());
        }
    }
    if (error && error != std::errc::no_such_file_or_directory) {
        log::line("Lumora library sweep stopped: " + describeFileError(folder, error));
        return std::nullopt;
    }
    SweepJournals journals;
    for (auto& [id, files] : filesById) {
        const auto journal = folder / (id + ".json");
        const auto lockFile = libraryJournalLockFile(journal);
        const bool journalFound = !sweepIsOfType(journal, std::filesystem::file_type::not_found);
        // No operation can hold a lock that is a link or a folder, nor have written its journal.
        if (!sweepIsOfType(lockFile, std::filesystem::file_type::regular) &&
            !sweepIsOfType(lockFile, std::filesystem::file_type::not_found)) {
            if (journalFound) {
                setJournalAside(journal, "has a lock that is no file");
            }
            continue;
        }
        auto lock = platform::HeldFileLock::tryTake(lockFile);
        if (!lock) {
            continue;
        }
        if (!journalFound) {
            std::erase(files, lock->file());
            journals.leftovers.emplace_back(std::move(*lock), std::move(files));
            continue;
        }
        const auto bytes = sweepIsOfType(journal, std::filesystem::file_type::regular)
                               ? platform::readWholeFile(journal)
                               : std::nullopt;
        auto record = bytes ? decodeLibraryJournal(*bytes) : std::nullopt;
        const auto distrust = record
                                  ? sweepDistrust(*record, root, libraryFolder, ownListingFilename)
                                  : std::optional<std::string>("cannot be read whole");
        if (distrust) {
            setJournalAside(journal, *distrust);
            sweepRemoveFile(lock->file());
            continue;
        }
        if (record->listingFilename == ownListingFilename) {
            journals.own.push_back({journal, std::move(*lock), std::move(*record)});
        }
    }
    return journals;
}

// A FIFO, socket or device at the library's listing's name names nothing and holds nothing a
// store could read: it is set aside, so that the library works again and no read stops at it.
// Its own library's sweep does it, whatever the others find first. A folder there may be the
// user's and stays: the library's sweep stops at it, and its writes fail and say so.
void setAsideListingThatIsNoFile(const std::filesystem::path& listing) {
    std::error_code error;
    const auto type = std::filesystem::status(listing, error).type();
    if (error || type == std::filesystem::file_type::regular ||
        type == std::filesystem::file_type::not_found ||
        type == std::filesystem::file_type::directory) {
        return;
    }
    log::line("Lumora library sweep set a listing aside: " + listing.string() + " is no file");
    if (auto kept = moveUnreadableFileAside(listing); !kept) {
        log::line("Lumora library sweep could not set a listing aside: " + kept.error());
    }
}

// Whether the journaled path leads, through no link, to a regular file in the folder.
bool sweepIsFileInFolder(const std::filesystem::path& folder, const std::filesystem::path& file) {
    std::error_code error;
    const auto realFolder = std::filesystem::canonical(folder, error);
    const auto realParent =
        error ? std::filesystem::path() : std::filesystem::canonical(file.parent_path(), error);
    return !error && (realParent == realFolder || liesInside(realFolder, realParent)) &&
           std::filesystem::symlink_status(file, error).type() ==
               std::filesystem::file_type::regular &&
           !error;
}

}  // namespace

void removeUnlistedCopies(const std::filesystem::path& root, const std::filesystem::path& folder,
                          std::string_view ownListingFilename) {
    setAsideListingThatIsNoFile(root / ownListingFilename);
    auto journals = sweepAbandonedJournals(root, folder, ownListingFilename);
    if (!journals) {
        return;
    }
    if (!journals->own.empty()) {
        const auto listed = sweepListedIdentities(root, ownListingFilename);
        if (!listed) {
            return;
        }
        for (const auto& journal : journals->own) {
            bool finished = true;
            for (const auto& relative : journal.record.files) {
                const auto file = root / relative;
                const auto identity = identityOf(file);
                if (identity && !listed->contains(*identity) && sweepIsFileInFolder(folder, file)) {
                    finished = sweepRemoveFile(file) && finished;
                }
            }
            // A file that could not be removed keeps its journal for the next start.
            if (finished && sweepRemoveFile(journal.file)) {
                sweepRemoveFile(journal.lock.file());
            }
        }
    }
    for (const auto& [lock, files] : journals->leftovers) {
        for (const auto& file : files) {
            sweepRemoveFile(file);
        }
        sweepRemoveFile(lock.file());
    }
}

}  // namespace lumora::detail
