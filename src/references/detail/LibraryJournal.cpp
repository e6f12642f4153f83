#include "references/detail/LibraryJournal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

#include "model/StoredJson.h"
#include "model/Uuid.h"
#include "references/LibraryPaths.h"
#include "storage/detail/FileErrors.h"

namespace lumora::detail {

std::filesystem::path libraryJournalFolder(const std::filesystem::path& root) {
    return root / ".libraryJournal";
}

std::filesystem::path libraryJournalLockFile(const std::filesystem::path& journalFile) {
    auto lock = journalFile;
    return lock.replace_extension(".lock");
}

std::string encodeLibraryJournal(const LibraryJournalRecord& record) {
    return encodeStored(Json{{"listing", record.listingFilename}, {"files", record.files}});
}

std::optional<LibraryJournalRecord> decodeLibraryJournal(std::string_view bytes) {
    const auto json = parseJson(bytes);
    if (!json || !json->is_object() || json->size() != 2) {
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
        if (path.empty() || path.is_absolute() || normal != path || *normal.begin() == "..") {
            return std::nullopt;
        }
        record.files.push_back(file.get<std::string>());
    }
    return record;
}

HeldFileLock::HeldFileLock(std::filesystem::path file, int descriptor)
    : file_(std::move(file)), descriptor_(descriptor) {}

HeldFileLock::HeldFileLock(HeldFileLock&& other) noexcept
    : file_(std::move(other.file_)), descriptor_(std::exchange(other.descriptor_, -1)) {}

HeldFileLock& HeldFileLock::operator=(HeldFileLock&& other) noexcept {
    if (this != &other) {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
        file_ = std::move(other.file_);
        descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
}

HeldFileLock::~HeldFileLock() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

std::optional<HeldFileLock> HeldFileLock::tryTake(const std::filesystem::path& file) {
    // A lock taken on a file that another removed meanwhile guards nothing: take the lock on
    // the file the name now leads to instead.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int descriptor =
            ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (descriptor < 0) {
            return std::nullopt;
        }
        if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
            ::close(descriptor);
            return std::nullopt;
        }
        struct stat held {};
        struct stat named {};
        if (::fstat(descriptor, &held) == 0 && ::lstat(file.c_str(), &named) == 0 &&
            held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
            return HeldFileLock(file, descriptor);
        }
        ::close(descriptor);
    }
    return std::nullopt;
}

LibraryJournal::LibraryJournal(std::filesystem::path file, HeldFileLock lock)
    : file_(std::move(file)), lock_(std::move(lock)) {}

LibraryJournal::LibraryJournal(LibraryJournal&& other) noexcept
    : file_(std::move(other.file_)), lock_(std::exchange(other.lock_, std::nullopt)) {}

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

std::expected<LibraryJournal, std::string> LibraryJournal::begin(
    const std::filesystem::path& root, std::string_view listingFilename,
    const std::vector<std::filesystem::path>& files, const platform::WriteStepObserver& observer) {
    if (files.empty()) {
        return LibraryJournal();
    }
    LibraryJournalRecord record{.listingFilename = std::string(listingFilename)};
    for (const auto& file : files) {
        record.files.push_back(relativeStoragePath(root, file));
    }
    const auto folder = libraryJournalFolder(root);
    if (auto created = createFolder(folder); !created) {
        return std::unexpected(created.error());
    }
    const auto file = folder / (Uuid::random().string() + ".json");
    auto lock = HeldFileLock::tryTake(libraryJournalLockFile(file));
    if (!lock) {
        return std::unexpected("\"" + libraryJournalLockFile(file).string() +
                               "\": the journal's lock cannot be taken");
    }
    if (auto written = platform::writeFileAtomically(file, encodeLibraryJournal(record), observer);
        !written) {
        std::error_code ignored;
        std::filesystem::remove(lock->file(), ignored);
        return std::unexpected(written.error());
    }
    return LibraryJournal(file, std::move(*lock));
}

}  // namespace lumora::detail
