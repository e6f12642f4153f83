/*
 * Every replacing write goes through replaceWith, which makes a temporary file beside the target,
 * lets a FileFiller put the content in, then flushes, closes and renames it and flushes the
 * folder. The writers differ in the filler they pass, bytes from memory or a copy loop, and in the
 * mode of the result. Low-level steps report a bare errno, and replaceWith or its caller turns it
 * into text with a path. On the other side, atomicWriteTargetName undoes the temporary naming so
 * that removeInterruptedWrites can find leftovers, and readRegularFile reads a file back within a
 * size bound.
 */
#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

namespace lumora::platform {

namespace {

// mkstemp replaces these six characters with letters and digits.
constexpr std::string_view temporarySuffix = "XXXXXX";

// The error comes in as a number rather than being read from errno here, since building the string
// could change errno first.
std::string describe(const std::filesystem::path& path, int error) {
    return "\"" + path.string() + "\": " + std::strerror(error);
}

void notify(const WriteStepObserver& observer, std::string_view step,
            const std::filesystem::path& item) {
    if (observer) {
        observer(step, item);
    }
}

// Fills an open file; an errno value on failure.
using FileFiller = std::function<std::expected<void, int>(int descriptor)>;

// One write may take fewer bytes than offered, so the loop goes on from where it stopped: if 4 of
// 10 bytes are taken, the next call offers 6 from offset 4. Empty input makes no call at all.
std::expected<void, int> writeAll(int descriptor, std::string_view bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const auto result = ::write(descriptor, bytes.data() + written, bytes.size() - written);
        if (result < 0) {
            // A signal arrived before anything was written, so the same range is offered again.
            if (errno == EINTR) {
                continue;
            }
            return std::unexpected(errno);
        }
        written += static_cast<std::size_t>(result);
    }
    return {};
}

// Owns one descriptor and closes it on every way out. A negative value, as a failed open returns,
// means there is nothing to close. Copying is deleted because two owners would close the same
// number twice.
class Descriptor {
public:
    explicit Descriptor(int value) : value_(value) {}
    ~Descriptor() {
        if (value_ >= 0) {
            ::close(value_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return value_; }
    // Closes now, so that a failing close is seen; errno on failure.
    std::expected<void, int> close() {
        // The member becomes -1 before the call, so the destructor does not close again even when
        // this close fails; by then the number may belong to another file.
        const int result = ::close(std::exchange(value_, -1));
        if (result != 0) {
            return std::unexpected(errno);
        }
        return {};
    }

private:
    int value_;
};

// Who may read the replaced file: everyone the umask allows, or its owner alone.
enum class AtomicFileAccess { usual, ownerOnly };

std::expected<void, std::string> replaceWith(const std::filesystem::path& target,
                                             const FileFiller& fill,
                                             const WriteStepObserver& observer,
                                             AtomicFileAccess access = AtomicFileAccess::usual) {
    // A bare file name has an empty parent path, which could not be opened for the flush at the
    // end, so the current folder is named instead.
    const auto folder =
        target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
    // For "data/a.json" this gives "data/.a.json.XXXXXX". It has to be in the target's own folder
    // because rename does not work across file systems. The form must stay in step with
    // atomicWriteTargetName, or leftovers are no longer recognised.
    auto pattern =
        (folder / ("." + target.filename().string() + "." + std::string(temporarySuffix))).string();
    // mkstemp writes the letters it chose into pattern, so from here on pattern holds the real
    // name, and the path is taken from it only afterwards.
    Descriptor temporary(mkstemp(pattern.data()));
    if (temporary.get() < 0) {
        return std::unexpected(describe(target, errno));
    }
    const std::filesystem::path temporaryPath = pattern;
    // For failures between creation and rename: removes the temporary file and leaves the target
    // alone. The error is passed by value, so the unlink cannot overwrite it.
    auto fail = [&](int error) -> std::expected<void, std::string> {
        ::unlink(pattern.c_str());
        return std::unexpected(describe(target, error));
    };
    notify(observer, "temporary file created", temporaryPath);
    if (auto filled = fill(temporary.get()); !filled) {
        return fail(filled.error());
    }
    // mkstemp creates the file readable by its owner only; stored files keep the usual mode.
    if (access == AtomicFileAccess::usual) {
        // The umask can only be read by setting it, so it is put back at once. With a umask of 022
        // the mode becomes 0666 & ~022 = 0644. It is set before the rename, so the target's name
        // never shows the narrower mode.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        if (::fchmod(temporary.get(), 0666 & ~mask) != 0) {
            return fail(errno);
        }
    }
    // The content must reach the disk before the name does; otherwise a power cut after the rename
    // could leave the target empty or partial.
    if (::fsync(temporary.get()) != 0) {
        return fail(errno);
    }
    // Some file systems report a failed write only at close, so this is checked while the old file
    // is still in place.
    if (auto closed = temporary.close(); !closed) {
        return fail(closed.error());
    }
    notify(observer, "temporary file flushed", temporaryPath);
    if (::rename(pattern.c_str(), target.c_str()) != 0) {
        return fail(errno);
    }
    notify(observer, "renamed", target);
    // The temporary name is gone after the rename, so a failure here is returned directly, without
    // the unlink in fail.
    return syncFolder(folder);
}

// The filler keeps references to target and observer and a view of the bytes, so it must run while
// all three still exist. The callers pass it straight to replaceWith, which runs it before
// returning.
FileFiller atomicFileBytesFiller(const std::filesystem::path& target, std::string_view bytes,
                                 const WriteStepObserver& observer) {
    return [&target, bytes, &observer](int descriptor) -> std::expected<void, int> {
        if (!observer) {
            return writeAll(descriptor, bytes);
        }
        // In two parts, so that a test can stop the writer with half the bytes out.
        const auto half = bytes.size() / 2;
        // Five bytes go out as two and then three. With no bytes both writes do nothing, yet the
        // observer is still told.
        if (auto written = writeAll(descriptor, bytes.substr(0, half)); !written) {
            return written;
        }
        observer("half written", target);
        return writeAll(descriptor, bytes.substr(half));
    };
}

}  // namespace

std::expected<void, std::string> writeFileAtomically(const std::filesystem::path& target,
                                                     std::string_view bytes,
                                                     const WriteStepObserver& observer) {
    return replaceWith(target, atomicFileBytesFiller(target, bytes, observer), observer);
}

std::expected<void, std::string> writeOwnerOnlyFileAtomically(const std::filesystem::path& target,
                                                              std::string_view bytes,
                                                              const WriteStepObserver& observer) {
    return replaceWith(target, atomicFileBytesFiller(target, bytes, observer), observer,
                       AtomicFileAccess::ownerOnly);
}

std::expected<void, std::string> copyFileAtomically(const std::filesystem::path& source,
                                                    const std::filesystem::path& target,
                                                    const WriteStepObserver& observer) {
    // O_NOFOLLOW fails the open when the last part of the path is a link. O_NONBLOCK keeps a FIFO
    // without a writer from holding up the open, so the type check below can turn it down.
    Descriptor input(::open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    if (input.get() < 0) {
        return std::unexpected(describe(source, errno));
    }
    struct stat status {};
    // Asks about the open descriptor, not the path, so the file checked is the very file that is
    // read.
    if (::fstat(input.get(), &status) != 0) {
        return std::unexpected(describe(source, errno));
    }
    if (!S_ISREG(status.st_mode)) {
        return std::unexpected(describe(source, EINVAL));
    }
    // The source is open and checked by now, so a bad source creates no temporary file. The copy
    // gets the usual mode, not the source's permissions.
    return replaceWith(
        target,
        [&](int descriptor) -> std::expected<void, int> {
            std::array<char, 64 * 1024> buffer{};
            bool first = true;
            for (;;) {
                const auto count = ::read(input.get(), buffer.data(), buffer.size());
                if (count < 0) {
                    if (errno == EINTR) {
                        continue;
                    }
                    return std::unexpected(errno);
                }
                if (count == 0) {
                    return {};
                }
                if (auto written =
                        writeAll(descriptor, {buffer.data(), static_cast<std::size_t>(count)});
                    !written) {
                    return written;
                }
                // True for the first chunk only. A source of 150000 bytes may arrive as 65536,
                // 65536 and 18928, and the observer is told once, after the first; an empty source
                // never reports this step.
                if (std::exchange(first, false)) {
                    notify(observer, "part written", target);
                }
            }
        },
        observer);
}

std::expected<void, std::string> syncFolder(const std::filesystem::path& folder) {
    // fsync needs a descriptor, so the folder itself is opened; O_DIRECTORY fails the open for
    // anything else.
    Descriptor descriptor(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (descriptor.get() < 0) {
        return std::unexpected(describe(folder, errno));
    }
    // Some file systems cannot flush a folder at all; there is nothing more to do on them.
    if (::fsync(descriptor.get()) != 0 && errno != EINVAL) {
        return std::unexpected(describe(folder, errno));
    }
    return {};
}

std::optional<std::string> atomicWriteTargetName(std::string_view temporaryName) {
    // "." + at least one character + "." + six letters or digits.
    if (temporaryName.size() < 3 + temporarySuffix.size() || !temporaryName.starts_with('.')) {
        return std::nullopt;
    }
    const auto suffix = temporaryName.substr(temporaryName.size() - temporarySuffix.size());
    // The dot is located from the end, so dots within the file name do no harm:
    // ".data.json.Ab12Cd" has 17 characters, the dot is at 10, and the 9 characters from 1 give
    // "data.json".
    const auto dot = temporaryName.size() - temporarySuffix.size() - 1;
    // isalnum depends on the locale and is undefined for negative values, hence the unsigned
    // parameter and the limit to ASCII.
    if (temporaryName[dot] != '.' || !std::ranges::all_of(suffix, [](unsigned char character) {
            return std::isalnum(character) != 0 && character < 0x80;
        })) {
        return std::nullopt;
    }
    return std::string(temporaryName.substr(1, dot - 1));
}

void removeInterruptedWrites(const std::filesystem::path& folder,
                             const std::function<bool(std::string_view targetName)>& isOwnTarget) {
    std::error_code error;
    // Names are gathered first and removed afterwards, because a directory iterator need not cope
    // predictably with entries vanishing during the walk.
    std::vector<std::filesystem::path> stale;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const auto target = atomicWriteTargetName(entry->path().filename().string());
        // Kept apart from the loop's error, so that one entry whose type cannot be read does not
        // end the walk.
        std::error_code typeError;
        if (target && isOwnTarget(*target) &&
            entry->symlink_status(typeError).type() == std::filesystem::file_type::regular) {
            stale.push_back(entry->path());
        }
    }
    for (const auto& file : stale) {
        std::filesystem::remove(file, error);
    }
}

std::expected<std::string, FileReadRefusal> readRegularFile(const std::filesystem::path& path,
                                                            std::uintmax_t byteLimit) {
    // ENOTDIR counts as missing too: a parent in the path is a file, so nothing can exist below
    // it.
    const auto refusal = [](int error) {
        return std::unexpected(error == ENOENT || error == ENOTDIR ? FileReadRefusal::missing
                                                                   : FileReadRefusal::failed);
    };
    // Looked at before it is opened: opening a device may already act on it.
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return refusal(errno);
    }
    if (!S_ISREG(status.st_mode)) {
        return std::unexpected(FileReadRefusal::notRegularFile);
    }
    // Without blocking, and looked at again once open: the name may lead elsewhere meanwhile.
    Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0) {
        return refusal(errno);
    }
    if (::fstat(file.get(), &status) != 0) {
        return std::unexpected(FileReadRefusal::failed);
    }
    if (!S_ISREG(status.st_mode)) {
        return std::unexpected(FileReadRefusal::notRegularFile);
    }
    // A file of exactly byteLimit bytes passes. The check comes before the reserve, so an
    // oversized file never causes a large allocation.
    if (static_cast<std::uintmax_t>(status.st_size) > byteLimit) {
        return std::unexpected(FileReadRefusal::tooLarge);
    }
    std::string contents;
    contents.reserve(static_cast<std::size_t>(status.st_size));
    std::array<char, 64 * 1024> buffer{};
    for (;;) {
        const auto count = ::read(file.get(), buffer.data(), buffer.size());
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::unexpected(FileReadRefusal::failed);
        }
        if (count == 0) {
            return contents;
        }
        // A file that grows while it is read is held to the same bound.
        if (contents.size() + static_cast<std::size_t>(count) > byteLimit) {
            return std::unexpected(FileReadRefusal::tooLarge);
        }
        contents.append(buffer.data(), static_cast<std::size_t>(count));
    }
}

std::optional<std::string> readWholeFile(const std::filesystem::path& path) {
    auto contents = readRegularFile(path);
    if (!contents) {
        return std::nullopt;
    }
    return std::move(*contents);
}

}  // namespace lumora::platform
