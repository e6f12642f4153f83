#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace lumora::platform {

namespace {

std::string describe(const std::filesystem::path& path, int error) {
    return "\"" + path.string() + "\": " + std::strerror(error);
}

}  // namespace

std::expected<void, std::string> writeFileAtomically(const std::filesystem::path& target,
                                                     std::string_view bytes) {
    const auto folder =
        target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
    auto pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    const int descriptor = mkstemp(pattern.data());
    if (descriptor < 0) {
        return std::unexpected(describe(target, errno));
    }
    auto fail = [&](int error) -> std::expected<void, std::string> {
        ::close(descriptor);
        ::unlink(pattern.c_str());
        return std::unexpected(describe(target, error));
    };
    std::size_t written = 0;
    while (written < bytes.size()) {
        const auto result = ::write(descriptor, bytes.data() + written, bytes.size() - written);
        if (result < 0) {
            if (errno == EINTR) {
                continue;
            }
            return fail(errno);
        }
        written += static_cast<std::size_t>(result);
    }
    // mkstemp creates the file readable by its owner only; stored files keep the usual mode.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (::fchmod(descriptor, 0666 & ~mask) != 0 || ::fsync(descriptor) != 0) {
        return fail(errno);
    }
    if (::close(descriptor) != 0) {
        const int error = errno;
        ::unlink(pattern.c_str());
        return std::unexpected(describe(target, error));
    }
    if (::rename(pattern.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(pattern.c_str());
        return std::unexpected(describe(target, error));
    }
    return {};
}

std::optional<std::string> readWholeFile(const std::filesystem::path& path) {
    std::ifstream stream(path, std::ios::binary);
    if (!stream) {
        return std::nullopt;
    }
    std::ostringstream contents;
    contents << stream.rdbuf();
    if (stream.bad()) {
        return std::nullopt;
    }
    return contents.str();
}

}  // namespace lumora::platform
