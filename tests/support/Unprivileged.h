#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <expected>
#include <filesystem>
#include <functional>
#include <string>

namespace lumora::testing {

// Makes a folder read-only for the test's duration, and readable by everyone so that an
// unprivileged child can look into it.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::filesystem::path folder);
    ~ReadOnlyFolder();

private:
    std::filesystem::path folder_;
};

// Folder permissions do not bind the root user, and tests often run as root. Runs the write
// in a child that has given up root (user "nobody") when needed, and returns its outcome; the
// error text crosses the process boundary through a pipe.
std::expected<void, std::string> runUnprivileged(
    const std::function<std::expected<void, std::string>()>& work);

template <typename Work>
std::expected<void, std::string> asUnprivilegedUser(Work work) {
    return runUnprivileged([&]() -> std::expected<void, std::string> { return work(); });
}

}  // namespace lumora::testing
