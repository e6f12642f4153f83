/*
 * Takes exclusive flock locks without waiting and ties each to an open descriptor owned by one
 * object. Both ways in open the item and hand the descriptor to a shared step, which wraps it in
 * the result or closes it. Closing the descriptor lets the lock go, so a move leaves -1 behind to
 * keep the source from closing it too.
 */
#include "platform/HeldFileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace lumora::platform {

HeldFileLock::HeldFileLock(std::filesystem::path file, int descriptor)
    : file_(std::move(file)), descriptor_(descriptor) {}

HeldFileLock::HeldFileLock(HeldFileLock&& other) noexcept
    : file_(std::move(other.file_)), descriptor_(std::exchange(other.descriptor_, -1)) {}

HeldFileLock& HeldFileLock::operator=(HeldFileLock&& other) noexcept {
    // Assigning to itself would close the descriptor being kept. Otherwise the lock held so far
    // goes before the other is taken over.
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

std::expected<HeldFileLock, FileLockRefusal> HeldFileLock::tryTake(
    const std::filesystem::path& file) {
    // A lock taken on a file that another removed meanwhile guards nothing: take the lock on
    // the file the name now leads to instead.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // O_NONBLOCK lets a FIFO at the name open without waiting for a writer; the regular-file
        // check below then turns it down.
        const int descriptor =
            ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
        if (descriptor < 0) {
            return std::unexpected(FileLockRefusal::unavailable);
        }
        struct stat held {};
        if (::fstat(descriptor, &held) != 0 || !S_ISREG(held.st_mode)) {
            ::close(descriptor);
            return std::unexpected(FileLockRefusal::unavailable);
        }
        auto lock = lockDescriptor(file, descriptor);
        if (!lock) {
            return lock;
        }
        // If the name was removed and made anew between open and flock, device or inode differ;
        // this lock then goes at the end of the pass and the new file is tried, in three passes at
        // most.
        struct stat named {};
        if (::lstat(file.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino) {
            return lock;
        }
    }
    return std::unexpected(FileLockRefusal::unavailable);
}

std::expected<HeldFileLock, FileLockRefusal> HeldFileLock::tryTakeOnFolder(
    const std::filesystem::path& folder) {
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        return std::unexpected(FileLockRefusal::unavailable);
    }
    return lockDescriptor(folder, descriptor);
}

std::expected<HeldFileLock, FileLockRefusal> HeldFileLock::lockDescriptor(
    const std::filesystem::path& item, int descriptor) {
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        // close may overwrite errno, which callers read for the reason, so it is put back
        // afterwards.
        const int refusal = errno;
        ::close(descriptor);
        errno = refusal;
        return std::unexpected(refusal == EWOULDBLOCK ? FileLockRefusal::heldByAnother
                                                      : FileLockRefusal::unavailable);
    }
    return HeldFileLock(item, descriptor);
}

// Empty for a moved-from lock or when fstat fails.
std::string HeldFileLock::identity() const {
    struct stat status {};
    if (descriptor_ < 0 || ::fstat(descriptor_, &status) != 0) {
        return {};
    }
    return std::to_string(status.st_dev) + "-" + std::to_string(status.st_ino);
}

}  // namespace lumora::platform
