#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/SavedAdjustmentReferences.h"
#include "platform/Clock.h"

namespace lumora {

class BridgeContext;
class CaptureOneAutomation;
class CaptureOneMenus;

// Capture One's styles: reading the source variant, applying a saved style, the next
// captures' style, and the style files of the Styles folder.
class CaptureOneStyles final {
public:
    CaptureOneStyles(BridgeContext& context, CaptureOneAutomation& automation,
                     CaptureOneMenus& menus)
        : context_(context), automation_(automation), menus_(menus) {}

    // The source fields of a style: the first selected variant of the current document.
    std::optional<SavedStyleReference> selectedVariantReference(
        const std::optional<std::string>& cameraIdentifier = std::nullopt);
    // Puts the keyboard focus into the Save Style dialog's name field.
    bool focusSaveStyleNameField();
    // Applies the style to the current image: by name, else from the Custom Styles menu, else
    // by copying the source image's adjustments. None when applied, else the message.
    std::optional<std::string> applySavedStyle(
        const SavedStyleReference& style,
        const std::optional<std::string>& cameraIdentifier = std::nullopt);
    std::vector<std::string> availableStyleNames() const;
    // The one name among Capture One's styles that stands for the saved style.
    std::optional<std::string> resolvedStyleName(const SavedStyleReference& style,
                                                 bool allowUnlistedFallback) const;
    // The style files of Capture One's Styles folder (and of the file search when asked),
    // standardized, each once, existing only.
    std::vector<std::filesystem::path> userStyleFiles(bool includeSpotlight) const;
    std::vector<std::filesystem::path> nativeStyleFileCandidates(
        const SavedStyleReference& style) const;
    // The folders below the Styles folder and the style's name; none outside the folder.
    std::optional<std::vector<std::string>> customStyleMenuComponents(
        const std::filesystem::path& file) const;
    std::optional<std::vector<std::string>> styleMenuPath(const SavedStyleReference& style) const;
    std::optional<std::string> prepareStyleMenuTarget(
        std::string_view bundleIdentifier,
        const std::optional<std::string>& cameraIdentifier = std::nullopt) const;
    // Makes the style the only style of the document's next captures; none on success.
    std::optional<std::string> setNextCaptureStyle(const SavedStyleReference& style,
                                                   const std::optional<std::string>& documentID);
    // The style file written after the save started, newest first found; none while there is
    // none. Carries the selected variant's fields.
    std::optional<SavedStyleReference> newlySavedStyleFile(
        platform::WallTime saveStart, const SavedStyleReference& selectedVariant) const;

private:
    std::vector<std::filesystem::path> spotlightStyleFiles() const;

    BridgeContext& context_;
    CaptureOneAutomation& automation_;
    CaptureOneMenus& menus_;
};

}  // namespace lumora
