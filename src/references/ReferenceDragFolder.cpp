/*
 * Prepares a copy of a reference file under its original name, ready to be dragged out. The copies
 * live in one private temporary folder, made at the first request and removed with the object.
 * Within it each asset has a subfolder named by its identity, which is emptied and filled again at
 * every preparation. A path handed out is therefore good only until the same asset is prepared
 * again or the object goes away.
 */
#include "references/ReferenceDragFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/Log.h"
#include "references/detail/LibraryFiles.h"

namespace lumora {

namespace {

std::expected<std::filesystem::path, std::string> makePrivateFolder() {
    std::filesystem::path parent;
    // The runtime folder is used only when it is an absolute path; unset, empty or relative values
    // fall back to the temporary folder, then to "/tmp".
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/') {
        parent = runtime;
    } else {
        std::error_code error;
        parent = std::filesystem::temp_directory_path(error);
        if (error) {
            parent = "/tmp";
        }
    }
    auto pattern = (parent / "Lumora Reference Drag.XXXXXX").string();
    // mkdtemp writes the chosen name over the six X's, so it needs a writable, zero-terminated
    // buffer.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    // mkdtemp makes a fresh folder that only this user can enter.
    if (::mkdtemp(buffer.data()) == nullptr) {
        return std::unexpected("\"" + pattern + "\": " + std::strerror(errno));
    }
    return std::filesystem::path(buffer.data());
}

}  // namespace

ReferenceDragFolder::~ReferenceDragFolder() {
    if (folder_) {
        detail::removeQuietly(*folder_);
    }
}

// The lock keeps two first calls from making two folders. A failure is not remembered, so the next
// call tries again.
std::expected<std::filesystem::path, std::string> ReferenceDragFolder::folder() {
    std::lock_guard lock(mutex_);
    if (!folder_) {
        auto made = makePrivateFolder();
        if (!made) {
            return made;
        }
        folder_ = *made;
    }
    return *folder_;
}

std::string ReferenceDragFolder::draggedFileName(const ReferenceFileAsset& asset,
                                                 const std::filesystem::path& fileURL) {
    auto name = detail::lastPathComponent(asset.originalFilename);
    // These names cannot stand for a file inside the entry's folder, so the source file's own name
    // is used.
    if (name.empty() || name == "." || name == ".." || name == "/") {
        name = fileURL.filename().string();
    }
    return name;
}

std::optional<std::filesystem::path> ReferenceDragFolder::prepareReferenceDragFile(
    const ReferenceFileAsset& asset, const std::filesystem::path& fileURL) {
    if (!detail::fileExists(fileURL)) {
        return std::nullopt;
    }
    const auto fail = [](const std::string& description) {
        log::line("Lumora reference drag preparation failed: " + description);
        return std::nullopt;
    };
    auto base = folder();
    if (!base) {
        return fail(base.error());
    }
    const auto entryFolder = *base / asset.id.string();
    std::error_code error;
    // Clears what an earlier drag left, perhaps under another name. A folder that is not there is
    // no error.
    std::filesystem::remove_all(entryFolder, error);
    if (!error) {
        std::filesystem::create_directories(entryFolder, error);
    }
    if (error) {
        return fail("\"" + entryFolder.string() + "\": " + error.message());
    }
    const auto target = entryFolder / draggedFileName(asset, fileURL);
    if (auto copied = detail::copyFileReplacing(fileURL, target); !copied) {
        return fail(copied.error());
    }
    return target;
}

}  // namespace lumora
