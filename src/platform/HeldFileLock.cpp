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
        const int descriptor =
            ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (descriptor < 0) {
            return std::unexpected(FileLockRefusal::unavailable);
        }
        if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
            const bool held = errno == EWOULDBLOCK;
            ::close(descriptor);
            return std::unexpected(held ? FileLockRefusal::heldByAnother
                                        : FileLockRefusal::unavailable);
        }
        struct stat held {};
        struct stat named {};
        if (::fstat(descriptor, &held) == 0 && ::lstat(file.c_str(), &named) == 0 &&
            held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
            return HeldFileLock(file, descriptor);
        }
        ::close(descriptor);
    }
    return std::unexpected(FileLockRefusal::unavailable);
}

}  // namespace lumora::platform
