#pragma once

#include <expected>
#include <filesystem>
#include <string>

namespace lumora::platform {

// Why a lock could not be taken.
enum class FileLockRefusal {
    // Another open of the file holds it, in this process or another.
    heldByAnother,
    // The file cannot be opened or made (a link is not followed, a folder is no file), or the
    // file system refuses the lock; errno says why.
    unavailable,
};

// An exclusive lock on a file, held until destroyed. A killed process lets go of its locks, so a
// lock that can be taken belongs to nobody running.
class HeldFileLock {
public:
    // Makes the file when it is missing; the file is left in place when the lock goes. Only a
    // regular file is locked, and nothing at the name is waited on.
    static std::expected<HeldFileLock, FileLockRefusal> tryTake(const std::filesystem::path& file);
    // The lock on a folder itself, held through the folder opened for reading: it needs no
    // file that could be removed, replaced or barred, and a read-only folder takes it too.
    static std::expected<HeldFileLock, FileLockRefusal> tryTakeOnFolder(
        const std::filesystem::path& folder);
    HeldFileLock(HeldFileLock&& other) noexcept;
    HeldFileLock& operator=(HeldFileLock&& other) noexcept;
    HeldFileLock(const HeldFileLock&) = delete;
    HeldFileLock& operator=(const HeldFileLock&) = delete;
    ~HeldFileLock();

    const std::filesystem::path& file() const { return file_; }
    // The locked item as the file system knows it ("<device>-<inode>"), whatever path reached it.
    std::string identity() const;

private:
    HeldFileLock(std::filesystem::path file, int descriptor);
    // Takes the lock through the open descriptor, which the result owns; closed on refusal.
    static std::expected<HeldFileLock, FileLockRefusal> lockDescriptor(
        const std::filesystem::path& item, int descriptor);

    std::filesystem::path file_;
    int descriptor_ = -1;
};

}  // namespace lumora::platform
