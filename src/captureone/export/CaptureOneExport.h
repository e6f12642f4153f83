#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "captureone/export/CaptureOneManagedExport.h"
#include "captureone/runner/Script.h"

namespace lumora {

class BridgeContext;
class CaptureOneAutomation;

// Exports of Capture One's selection through the two managed recipes.
class CaptureOneExport final {
public:
    CaptureOneExport(BridgeContext& context, CaptureOneAutomation& automation)
        : context_(context), automation_(automation) {}

    // Creates or re-points the two managed recipes in the current document; failures are
    // logged and otherwise ignored.
    void prepareManagedRecipes(const std::filesystem::path& airDropFolder,
                               const std::filesystem::path& referenceFilesFolder);
    // Exports Capture One's selection through the AirDrop recipe into the folder (earlier
    // exports there stay and are not returned), or through the reference recipe into the
    // folder's sub-folder, which is emptied first. Waits until the files are complete.
    CaptureOneManagedRecipeExportResult exportSelectionWithManagedRecipe(
        const std::filesystem::path& exportFolder, std::string_view subfolderName,
        bool forReferenceFiles, const std::optional<std::string>& documentID);
    // Under the process-wide script lock and pause, with its own 15 s and messages.
    ManagedExportScriptOutcome runManagedExportScript(const Script& script) const;

private:
    BridgeContext& context_;
    CaptureOneAutomation& automation_;
};

}  // namespace lumora
