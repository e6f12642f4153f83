#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "captureone/runner/Script.h"

// The two process recipes this application keeps in the Capture One documents it works with,
// and the export of Capture One's selection through one of them into a folder of ours.

namespace lumora {

// What a managed export gives its caller.
struct CaptureOneManagedRecipeExportResult {
    // The exported files in path order; empty on failure.
    std::vector<std::filesystem::path> outputURLs;
    // The document the images came from, as the export script reported it.
    std::optional<std::string> documentName;
    // The message to show; none on success.
    std::optional<std::string> failureReason;

    bool operator==(const CaptureOneManagedRecipeExportResult&) const = default;
};

namespace managedRecipes {
// Exact names, also used to find the recipes again.
inline constexpr std::string_view airDrop = "Lumora Airdrop";
inline constexpr std::string_view referenceFiles = "Lumora Reference Files";
// The export script's answer when Capture One points the sharing recipe elsewhere. The user
// reads it, so it names the recipe by its use, not by the platform's sharing service.
inline constexpr std::string_view sharingFolderRefused =
    "Lumora's sharing recipe must export inside Lumora's sharing folder";
}  // namespace managedRecipes

// The settings a managed recipe is created with, in the order they are set: the dictionary
// term and the value as AppleScript writes it. A recipe that exists keeps the user's settings.
using ManagedRecipeSettings = std::vector<std::pair<std::string_view, std::string_view>>;
const ManagedRecipeSettings& managedRecipeCreationSettings(bool forReferenceFiles);

// The reference export names a sub-folder of the export folder that is emptied before every
// export, so only one plain folder name is accepted: not empty, no "/", neither "." nor "..".
bool isValidExportSubfolderName(std::string_view name);

// The reply of the export script: the number of images Capture One started processing and the
// document's name, or the message to show.
struct ManagedExportReply {
    std::int64_t processedCount = 0;
    std::optional<std::string> documentName;
    std::optional<std::string> failure;

    bool operator==(const ManagedExportReply&) const = default;
};

// `runnerFailure` is the runner's message when the script gave no reply.
ManagedExportReply managedExportReply(const std::optional<std::string>& reply,
                                      const std::optional<std::string>& runnerFailure);

// How the managed export script ran: Capture One's reply, or the message saying why there is
// none.
struct ManagedExportScriptOutcome {
    std::optional<std::string> reply;
    std::optional<std::string> failure;

    bool operator==(const ManagedExportScriptOutcome&) const = default;
};

namespace scripts {

namespace templates {
inline constexpr std::string_view prepareManagedRecipes = "prepareManagedRecipes";
inline constexpr std::string_view exportSelectionWithManagedRecipe =
    "exportSelectionWithManagedRecipe";
}  // namespace templates

// Creates both managed recipes in the current document when missing (with their settings) and
// points them at the folders (arguments "airDropFolder" and "referenceFilesFolder", without a
// trailing "/"), disabled: "OK", or "DEFERRED" without documents.
Script prepareManagedRecipesScript(std::string_view bundleIdentifier,
                                   const std::filesystem::path& airDropFolder,
                                   const std::filesystem::path& referenceFilesFolder);

// Processes the selected variants of the document through the managed recipe: "OK", the
// number of variants and the document name on three lines, or "ERROR:NO_DOCUMENT",
// "ERROR:NO_SELECTION", "ERROR:RECIPE:…", "ERROR:DESTINATION:…" or "ERROR:PROCESS:…".
// Arguments "exportFolder", "subfolderName" (the recipe's output sub folder), "recipeName",
// "forReferenceFiles" and "documentID" when given.
Script exportSelectionWithManagedRecipeScript(std::string_view bundleIdentifier,
                                              const std::filesystem::path& exportFolder,
                                              std::string_view subfolderName,
                                              bool forReferenceFiles,
                                              const std::optional<std::string>& documentID);

}  // namespace scripts

}  // namespace lumora
