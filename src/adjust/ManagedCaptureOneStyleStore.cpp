/*
 * Copies a style file into the session's folder and builds the record for the copy, and composes
 * the Set style name from which the copy's file name is made.
 */
#include "adjust/ManagedCaptureOneStyleStore.h"

#include "adjust/AdjustmentAssetStore.h"
#include "model/CaptureOneSessionDescriptor.h"
#include "text/Text.h"

namespace lumora {

namespace fs = std::filesystem;

std::expected<SavedStyleReference, std::string> ManagedCaptureOneStyleStore::storeSavedStyle(
    const SavedStyleReference& found, std::string_view sessionFolderName,
    std::string_view managedStyleName) const {
    if (found.styleFilePath.empty()) {
        return std::unexpected("Lumora couldn't determine which Capture One style was saved");
    }
    const fs::path source = standardizedPath(found.styleFilePath);
    // The extension is appended as text, so a dot inside the managed name, as in "V1.5", is kept
    // and not taken for an extension.
    const fs::path target = standardizedPath((stylesFolderURL_ / fs::path(sessionFolderName) /
                                              (std::string(managedStyleName) + ".costyle"))
                                                 .string());
    if (!copyIntoAssetFolder(source, target)) {
        return std::unexpected("Lumora couldn't store the style in Lumora/" +
                               std::string(sessionFolderName));
    }
    SavedStyleReference stored;
    stored.variantID = text::trimmedWhiteSpace(found.variantID);
    stored.imagePath = text::trimmedWhiteSpace(found.imagePath);
    stored.imageName = text::trimmedWhiteSpace(found.imageName);
    // Without a style name the copy's file name stands in, without ".costyle".
    stored.styleName =
        text::trimmedWhiteSpace(found.styleName.empty() ? target.stem().string() : found.styleName);
    stored.styleFilePath = text::trimmedWhiteSpace(target.string());
    stored.sourceStyleFilePath = text::trimmedWhiteSpace(source.string());
    // Taken from the record found, so the style keeps the name the user knows although the copy's
    // file name carries an identifier.
    stored.displayNameOverride = text::trimmedWhiteSpace(found.displayName());
    return stored;
}

std::string setStyleName(int setSlot, std::string_view labelStyle, std::string_view setName) {
    auto label = text::uppercased(text::trimmedWhiteSpace(labelStyle));
    if (label.empty()) {
        label = "SET";
    }
    auto name = label + " " + std::to_string(setSlot);
    if (const auto trimmedSetName = text::trimmedWhiteSpace(setName); !trimmedSetName.empty()) {
        name += " - " + trimmedSetName;
    }
    // Sanitised last, over the whole text, because label and Set name are free text. A blank
    // label, slot 2 and a blank Set name give "SET 2".
    return sanitizedFileName(name);
}

}  // namespace lumora
