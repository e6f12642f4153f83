/*
 * Keeps the folder grants of each device in a JSON file and opens them for use. A grant is tied to
 * a digest of the device's token, so a lookup needs both the ID and the matching token. Reads go
 * through a file stamp that skips parsing when nothing moved. Changes are built on a copy, written
 * out, and only then adopted in memory along with a higher revision. A lease turns stored
 * bookmarks into live folder access that ends with its last holder.
 */
#include "mobile/grants/HelperFolderAccessStore.h"

#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "folders/FolderPaths.h"
#include "mobile/server/SecureCompare.h"
#include "mobile/wire/WireBytes.h"
#include "mobile/wire/WireJson.h"
#include "model/StoredJson.h"
#include "platform/AtomicFile.h"
#include "platform/Bookmarks.h"
#include "platform/Clock.h"
#include "platform/Log.h"

namespace lumora::mobile {

namespace {

using Grants = std::map<std::string, HelperFolderAccessStore::Grant>;

// All or nothing within one grant: a single bookmark that is not valid base64 rejects the whole
// grant, so a device never ends up with a silently shortened folder list.
std::optional<HelperFolderAccessStore::Grant> decodeGrant(const nlohmann::json& value) {
    // The order of the tests matters: indexing a const JSON object with a missing key is undefined
    // behaviour, so each contains must come before its lookup.
    if (!value.is_object() || !value.contains("credentialDigest") ||
        !value["credentialDigest"].is_string() || !value.contains("bookmarks") ||
        !value["bookmarks"].is_array() || !value.contains("approvedAt") ||
        !value["approvedAt"].is_number()) {
        return std::nullopt;
    }
    HelperFolderAccessStore::Grant grant;
    grant.credentialDigest = value["credentialDigest"].get<std::string>();
    for (const auto& bookmark : value["bookmarks"]) {
        const auto bytes = bookmark.is_string() ? WireBytes::fromBase64(bookmark.get<std::string>())
                                                : std::nullopt;
        if (!bytes) {
            return std::nullopt;
        }
        grant.bookmarks.push_back(bytes->bytes);
    }
    const auto approvedAt =
        wire_detail::dateFromSecondsSince2001(value["approvedAt"].get<double>());
    if (!approvedAt) {
        return std::nullopt;
    }
    grant.approvedAt = *approvedAt;
    return grant;
}

// Grant by grant: one damaged grant costs only that device its folders, not every device. A
// file that is no JSON object at all holds none (the write rule keeps it aside before it is
// written over).
Grants readGrants(const std::filesystem::path& file) {
    // A file that cannot be read, such as one not yet created, counts as holding no grants.
    const auto bytes = platform::readWholeFile(file);
    if (!bytes) {
        return {};
    }
    const auto document = parseJson(*bytes);
    if (!document || !document->is_object()) {
        return {};
    }
    Grants grants;
    for (const auto& [deviceID, value] : document->items()) {
        if (auto grant = decodeGrant(value)) {
            grants.emplace(deviceID, std::move(*grant));
        }
    }
    return grants;
}

}  // namespace

bool HelperFolderAccessStore::isReadableFile(std::string_view bytes) {
    const auto document = parseJson(bytes);
    return document && document->is_object();
}

namespace {

// The counterpart of decodeGrant: the three key names and the date form must stay in step with it,
// or written grants would be dropped at the next read. Bookmarks are raw bytes that need not be
// valid UTF-8, hence the base64.
std::string encodeGrants(const Grants& grants) {
    auto document = nlohmann::json::object();
    for (const auto& [deviceID, grant] : grants) {
        auto bookmarks = nlohmann::json::array();
        for (const auto& bookmark : grant.bookmarks) {
            bookmarks.push_back(WireBytes{bookmark}.base64());
        }
        document[deviceID] = {{"credentialDigest", grant.credentialDigest},
                              {"bookmarks", std::move(bookmarks)},
                              {"approvedAt", wire_detail::secondsSince2001(grant.approvedAt)}};
    }
    return document.dump();
}

// Being a directory is not enough, as its permissions may still forbid listing it; access tests
// that for the process's real user.
bool isReadableFolder(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error) && ::access(path.c_str(), R_OK) == 0;
}

}  // namespace

FolderAccessScope::~FolderAccessScope() {
    for (const auto& folder : folders_) {
        bookmarks_.stopAccess(folder);
    }
}

// The grants are read from the fileURL_ member, not the moved-from parameter, which relies on
// fileURL_ being declared before grants_. No stamp is recorded here, so the first reload parses
// the file again.
HelperFolderAccessStore::HelperFolderAccessStore(std::filesystem::path fileURL,
                                                 platform::Bookmarks& bookmarks,
                                                 platform::Clock& clock, StoredFileWriting writing)
    : fileURL_(std::move(fileURL)),
      bookmarks_(bookmarks),
      clock_(clock),
      writing_(std::move(writing)),
      grants_(readGrants(fileURL_)) {}

// A failed stat gives the default stamp with exists false, so a file that stays missing compares
// equal and is not read over and over. Seconds and nanoseconds are joined into one number: 2 s and
// 5 ns become 2000000005.
HelperFolderAccessStore::FileStamp HelperFolderAccessStore::fileStamp(
    const std::filesystem::path& file) {
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) {
        return {};
    }
    return {
        .exists = true,
        .inode = static_cast<std::uint64_t>(status.st_ino),
        .size = static_cast<std::uint64_t>(status.st_size),
        .modifiedNanoseconds = static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 +
                               status.st_mtim.tv_nsec};
}

std::string HelperFolderAccessStore::credentialDigest(const std::string& token) {
    return mobile::secretDigest(token);
}

void HelperFolderAccessStore::reload() {
    const auto now = fileStamp(fileURL_);
    if (lastRead_ == now) {
        return;
    }
    // The stamp is taken before the contents are read. If the file is replaced in between, the
    // stored stamp is the older one and the next reload reads again; the other order could miss
    // that change.
    lastRead_ = now;
    auto read = readGrants(fileURL_);
    // A new stamp alone does not move the revision: a file rewritten with equal grants leaves it
    // as it was.
    if (read != grants_) {
        grants_ = std::move(read);
        ++currentRevision_;
    }
}

// A device that keeps its ID but gets a new token no longer matches, and needs a new approval.
bool HelperFolderAccessStore::hasValidGrant(const OrvoHelperClientDevice& device) {
    reload();
    const auto found = grants_.find(device.id);
    return found != grants_.end() &&
           found->second.credentialDigest == credentialDigest(device.authorizationToken);
}

// Without a valid grant, or when no bookmark resolves, the result is still a usable lease, with no
// roots and an empty access scope.
HelperFolderAccessLease HelperFolderAccessStore::lease(const OrvoHelperClientDevice& device) {
    std::vector<std::filesystem::path> resolved;
    if (hasValidGrant(device)) {
        // The lookup cannot throw, because hasValidGrant has just found this ID in the same map.
        for (const auto& bookmark : grants_.at(device.id).bookmarks) {
            // A stale bookmark names a folder that was replaced: never the one approved.
            const auto target = bookmarks_.resolve(bookmark);
            if (target && !target->stale) {
                resolved.push_back(target->path);
            }
        }
    }
    reload();
    std::vector<std::filesystem::path> started;
    for (const auto& folder : resolved) {
        // Only folders whose access really started go into the scope, so its destructor stops
        // exactly those.
        if (bookmarks_.startAccess(folder)) {
            started.push_back(folder);
        }
    }
    HelperFolderAccessLease lease{
        .revision = currentRevision_,
        .access = std::make_shared<const FolderAccessScope>(bookmarks_, std::move(started))};
    // Readability is tested while access is running, since a folder may be readable only then. The
    // loop covers every resolved folder, including those whose startAccess returned false.
    for (const auto& folder : resolved) {
        if (isReadableFolder(folder)) {
            lease.roots.push_back(folders::resolvedPath(folder.string()));
        }
    }
    return lease;
}

std::expected<void, std::string> HelperFolderAccessStore::saveGrant(
    const std::vector<std::filesystem::path>& folders, const OrvoHelperClientDevice& device) {
    if (device.id.empty() || device.authorizationToken.empty() || folders.empty()) {
        return std::unexpected(std::string("the selection was refused"));
    }
    std::vector<std::string> bookmarks;
    for (const auto& folder : folders) {
        // The checks and the bookmark use the resolved path, so the root directory is compared in
        // its resolved form and not as it was typed.
        const auto resolved = folders::resolvedPath(folder.string());
        std::error_code error;
        if (resolved == "/" || !std::filesystem::is_directory(resolved, error)) {
            return std::unexpected(std::string("the selection was refused"));
        }
        auto bookmark = bookmarks_.create(resolved);
        // Nothing has been stored yet, so one folder that fails here refuses the whole selection
        // and leaves the previous grant in force.
        if (!bookmark) {
            return std::unexpected(bookmark.error());
        }
        bookmarks.push_back(std::move(*bookmark));
    }
    // Picks up grants another strip has written since the last read; the whole file is rewritten
    // from this map, so stale entries would undo them.
    reload();
    auto next = grants_;
    next[device.id] =
        Grant{credentialDigest(device.authorizationToken), std::move(bookmarks), clock_.now()};
    // A failed write returns before grants_ and the revision change, so memory never claims a
    // grant that was not stored.
    if (auto saved = save(next); !saved) {
        return saved;
    }
    grants_ = std::move(next);
    ++currentRevision_;
    return {};
}

// An unknown ID is no error: the erase does nothing, but the file is still written and the
// revision still rises.
std::expected<void, std::string> HelperFolderAccessStore::removeGrant(const std::string& deviceID) {
    reload();
    auto next = grants_;
    next.erase(deviceID);
    if (auto saved = save(next); !saved) {
        return saved;
    }
    grants_ = std::move(next);
    ++currentRevision_;
    return {};
}

std::expected<void, std::string> HelperFolderAccessStore::save(const Grants& grants) {
    std::error_code error;
    // Creates the missing parent folders; folders that already exist are not an error.
    std::filesystem::create_directories(fileURL_.parent_path(), error);
    if (error) {
        return std::unexpected(error.message());
    }
    // Whatever an unreadable file held stays recoverable by hand: the rule keeps it aside. The
    // grants name the device's folders, so the file is readable by its owner only.
    const auto existing = platform::readWholeFile(fileURL_);
    const auto bytes = encodeGrants(grants);
    return writeStoredFile(writing_, fileURL_, bytes, existing, isReadableFile, true);
}

}  // namespace lumora::mobile
