#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/CaptureOneAdjustState.h"
#include "model/SavedAdjustmentReferences.h"
#include "platform/CaptureOnePaths.h"

namespace lumora {

// Lumora's own copies of the files saved adjustments point to (style files, guide presets,
// overlay images), grouped by Capture One session below "Capture One Assets" in the storage
// root, so a saved adjustment survives a clean-up of Capture One's folders. Works from the file
// system at each call and keeps no other state; nothing here ever deletes a file.
class AdjustmentAssetStore {
public:
    AdjustmentAssetStore(const std::filesystem::path& storageRoot,
                         platform::CaptureOnePaths captureOnePaths);

    const std::filesystem::path& assetsRoot() const { return assetsRoot_; }
    // "Styles", "Guides" or "Overlays" below the assets root (exports use "Overlays").
    std::filesystem::path kindFolder(CaptureOneAdjustTool kind) const;

    std::filesystem::path guidePresetURL(std::string_view folderName,
                                         std::string_view fileName) const;
    std::filesystem::path overlayImageURL(std::string_view folderName, std::string_view fileName,
                                          std::string_view extension) const;

    // Copies the image Capture One shows into the session's overlay folder and returns the
    // record pointing at the copy, or the message to show.
    std::expected<SavedOverlayReference, std::string> storeOverlayImage(
        const SavedOverlayReference& overlay, std::string_view folderName,
        std::string_view fileName) const;

    // Where older releases kept the kind's files inside Capture One's folders, searched in
    // this order.
    std::vector<std::filesystem::path> legacyAssetFolders(CaptureOneAdjustTool kind) const;

    // The path to keep in a saved record: a file inside a legacy folder is copied (never moved)
    // into the assets root. Never fails: any file-system error keeps the given path.
    std::string relocatedAssetPath(const std::string& path, CaptureOneAdjustTool kind) const;

private:
    std::filesystem::path assetsRoot_;
    platform::CaptureOnePaths captureOnePaths_;
};

// Puts a copy of `source` at `destination`, creating the folders on the way. A source that
// already is the destination stays as it is; an existing destination is never replaced (the
// copy fails). False when the folder or the copy failed.
bool copyIntoAssetFolder(const std::filesystem::path& source,
                         const std::filesystem::path& destination);

// A text usable as one file or folder name: unsafe characters become " - ", white space runs
// one blank, no dots or blanks at the ends, "Untitled" when nothing is left.
std::string sanitizedFileName(std::string_view text);

// The asset folder of a Capture One session: its name without a path extension, sanitised;
// "Untitled Session" without a name.
std::string sessionFolderName(const std::optional<std::string>& sessionName);

}  // namespace lumora
