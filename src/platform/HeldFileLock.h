#pragma once

#include <expected>
#include <filesystem>

namespace lumora::platform {

// Why a lock could not be taken.
enum class FileLockRefusal {
    // Another open of the file holds it, in this process or another.
    heldByAnother,
    // The file cannot be opened or made (a link is not followed, a folder is no file).
    unavailable,
};

// An exclusive lock on a file, held until destroyed. A killed process lets go of its locks, so a
// lock that can be taken belongs to nobody running.
class HeldFileLock {
public:
    // Makes the file when it is missing; the file is left in place when the lock goes.
    static std::expected<HeldFileLock, FileLockRefusal> tryTake(const std::filesystem::path& file);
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

}  // namespace lumora::platform
