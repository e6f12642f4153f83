#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

#include "model/SavedAdjustmentReferences.h"

namespace lumora {

// Keeps Lumora's own copy of each style saved through Capture One's Save Style dialog, in the
// session's folder below the managed styles folder, so a saved style survives a clean-up of
// Capture One's Styles folder. Never replaces or deletes a file.
class ManagedCaptureOneStyleStore {
public:
    // `stylesFolderURL` is the "Styles" folder of the assets root.
    explicit ManagedCaptureOneStyleStore(std::filesystem::path stylesFolderURL)
        : stylesFolderURL_(std::move(stylesFolderURL)) {}

    const std::filesystem::path& stylesFolderURL() const { return stylesFolderURL_; }

    // Copies the style file Capture One wrote (`found.styleFilePath`) to
    // "<session folder>/<managed name>.costyle" and returns the record that points at the
    // copy, or the message to show.
    std::expected<SavedStyleReference, std::string> storeSavedStyle(
        const SavedStyleReference& found, std::string_view sessionFolderName,
        std::string_view managedStyleName) const;

private:
    std::filesystem::path stylesFolderURL_;
};

// The name a Set's styles go by: the label style in capitals ("SET" when blank), the slot
// number and the Set's name when it has one, sanitised ("LOOK 3 - Beauty").
std::string setStyleName(int setSlot, std::string_view labelStyle, std::string_view setName);

}  // namespace lumora
