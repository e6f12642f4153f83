#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mobile/wire/OrvoHelperClientDevice.h"
#include "model/Date.h"
#include "platform/AtomicFile.h"
#include "storage/StoredFileWrite.h"

namespace lumora::platform {
class Bookmarks;
class Clock;
}  // namespace lumora::platform

namespace lumora::mobile {

// A device's approved folders opened for use: the roots that are readable folders now, in
// grant order, and the store's revision when it was taken. Copies share one access, which
// stops when the last copy goes.
struct HelperFolderAccessLease {
    std::vector<std::string> roots;
    std::uint64_t revision = 0;
    std::shared_ptr<const class FolderAccessScope> access;
};

// Started access to bookmarked folders, stopped once each when it goes away.
class FolderAccessScope {
public:
    FolderAccessScope(platform::Bookmarks& bookmarks, std::vector<std::filesystem::path> folders)
        : bookmarks_(bookmarks), folders_(std::move(folders)) {}
    ~FolderAccessScope();
    FolderAccessScope(const FolderAccessScope&) = delete;
    FolderAccessScope& operator=(const FolderAccessScope&) = delete;

private:
    platform::Bookmarks& bookmarks_;
    std::vector<std::filesystem::path> folders_;
};

// The devices' folder grants in "helperFolderAccess.json": per device ID the SHA-256 of the
// device's token, read-only bookmarks of the chosen folders and when they were approved. Every
// operation re-reads the file first, so strips sharing it see each other's changes; the
// revision moves whenever what is read or written differs.
class HelperFolderAccessStore {
public:
    struct Grant {
        std::string credentialDigest;
        std::vector<std::string> bookmarks;
        Date approvedAt{};

        bool operator==(const Grant&) const = default;
    };

    // Written by the file store's rule (tests end the process at its steps or fill the disk).
    HelperFolderAccessStore(std::filesystem::path fileURL, platform::Bookmarks& bookmarks,
                            platform::Clock& clock, StoredFileWriting writing = {});

    void reload();
    std::uint64_t currentRevision() const { return currentRevision_; }
    const std::map<std::string, Grant>& grants() const { return grants_; }

    bool hasValidGrant(const OrvoHelperClientDevice& device);
    HelperFolderAccessLease lease(const OrvoHelperClientDevice& device);
    // Replaces the device's grant. Refused (nothing written): no device ID or token, no
    // folder, "/" or anything that is not a folder. The error says why, for the log.
    std::expected<void, std::string> saveGrant(const std::vector<std::filesystem::path>& folders,
                                               const OrvoHelperClientDevice& device);
    std::expected<void, std::string> removeGrant(const std::string& deviceID);

    static constexpr std::string_view filename = "helperFolderAccess.json";
    // Whether bytes are a grant file this store reads (a damaged grant only drops itself).
    static bool isReadableFile(std::string_view bytes);

    // 64 lower-case hexadecimal characters of the SHA-256 of the token's bytes.
    static std::string credentialDigest(const std::string& token);

private:
    std::expected<void, std::string> save(const std::map<std::string, Grant>& grants);

    std::filesystem::path fileURL_;
    platform::Bookmarks& bookmarks_;
    platform::Clock& clock_;
    StoredFileWriting writing_;
    std::map<std::string, Grant> grants_;
    std::uint64_t currentRevision_ = 0;
    // The file as it was when last read: the preferences ask for grants on every redraw of the
    // device rows, ten times a second with the Lock on, and an unchanged file need not be
    // parsed again. Every write replaces the file, so a change always moves the inode.
    struct FileStamp {
        bool exists = false;
        std::uint64_t inode = 0;
        std::uint64_t size = 0;
        std::int64_t modifiedNanoseconds = 0;

        bool operator==(const FileStamp&) const = default;
    };
    static FileStamp fileStamp(const std::filesystem::path& file);
    std::optional<FileStamp> lastRead_;
};

}  // namespace lumora::mobile
