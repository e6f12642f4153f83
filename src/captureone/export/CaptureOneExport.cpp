/*
 * Runs the managed recipe scripts and turns their outcome into exported files or a message for the
 * user. An export goes through fixed stages: find the running application, prepare the folder,
 * record or clear what is there, run the script, read its reply, then wait for as many files as
 * the reply counted. Preparation takes the same first steps but only logs a script failure. The
 * object holds just references to the context and the automation, so both must outlive it.
 */
#include "captureone/export/CaptureOneExport.h"

#include <sys/statvfs.h>

#include <cerrno>
#include <limits>
#include <optional>
#include <system_error>

#include "captureone/export/CaptureOneManagedExport.h"
#include "captureone/export/ManagedExportFiles.h"
#include "captureone/runner/BridgeContext.h"
#include "captureone/runner/CaptureOneAutomation.h"
#include "captureone/runner/CaptureOneServiceError.h"
#include "captureone/runner/detail/Utf8Text.h"
#include "platform/Log.h"
#include "text/Text.h"

namespace lumora {

namespace fs = std::filesystem;

namespace {

// Limits the script run alone. The wait for the files has a separate limit, worked out from the
// number of images.
constexpr double managedExportScriptTimeout = 15;

// An empty code means that the folder exists and is a directory, so callers can read a true result
// as failure. The second test catches a path that is taken by something other than a directory.
std::error_code createFolder(const fs::path& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (!error && !fs::is_directory(folder, error)) {
        error = std::make_error_code(std::errc::not_a_directory);
    }
    return error;
}

// Why the disk holding the folder takes no export, named by the folder, or none: a failure the
// folder's disk caused must not be blamed on Capture One.
std::optional<std::string> exportDiskProblem(const fs::path& folder, std::error_code error = {}) {
    // statvfs needs a path that exists, so the search climbs to the nearest existing parent: for
    // /A/B/C with only /A present, /A is measured. It stops at the root or at an empty path.
    auto existing = folder;
    std::error_code ignored;
    while (!existing.empty() && !fs::exists(existing, ignored) &&
           existing != existing.root_path()) {
        existing = existing.parent_path();
    }
    // When the measurement fails, only the error code passed in can still name a cause. Without a
    // code, the result then is none.
    struct statvfs space {};
    const bool measured = ::statvfs(existing.c_str(), &space) == 0;
    const auto disk = "The disk holding " + folder.string();
    if (error.value() == EROFS || (measured && (space.f_flag & ST_RDONLY) != 0)) {
        return disk + " is read-only, so nothing can be exported there";
    }
    if (error.value() == EDQUOT) {
        return "The disk quota for " + folder.string() +
               " is used up, so nothing can be exported there";
    }
    // f_bavail counts the blocks open to ordinary users, so a disk whose remaining space is
    // reserved for the system counts as full too.
    if (error.value() == ENOSPC || (measured && space.f_bavail == 0)) {
        return disk + " is full, so Capture One could not export the selected images there";
    }
    return std::nullopt;
}

CaptureOneManagedRecipeExportResult exportFailure(std::string message) {
    return {.outputURLs = {}, .documentName = std::nullopt, .failureReason = std::move(message)};
}

}  // namespace

// Each return sets either the reply or the failure, never both. The timeout is tested before
// success, and the script's own error text is preferred to the general rejection message.
ManagedExportScriptOutcome CaptureOneExport::runManagedExportScript(const Script& script) const {
    auto outcome = context_.runner().runPacedScript(script, managedExportScriptTimeout);
    if (!outcome) {
        return {std::nullopt, "Lumora could not launch the Capture One export command"};
    }
    if (outcome->failure == platform::ProcessRunner::Failure::timedOut) {
        return {std::nullopt, "Capture One took too long to start the export"};
    }
    if (outcome->succeeded()) {
        return {detail::utf8ReplacingInvalid(outcome->output), std::nullopt};
    }
    const std::string errorText =
        text::trimmedWhiteSpace(detail::utf8ReplacingInvalid(outcome->error));
    if (!errorText.empty()) {
        return {std::nullopt, "Capture One export failed: " + errorText};
    }
    return {std::nullopt, "Capture One rejected the export command"};
}

void CaptureOneExport::prepareManagedRecipes(const fs::path& airDropFolder,
                                             const fs::path& referenceFilesFolder) {
    auto bundleIdentifier = context_.captureOneBundleIdentifier();
    if (!bundleIdentifier) {
        return;
    }
    automation_.ensureAutomationAccess(*bundleIdentifier, false);
    // An error code converts to true on failure, so the second folder is not attempted once the
    // first has failed. Both must exist before the script runs, since it turns their paths into
    // aliases.
    if (createFolder(airDropFolder) || createFolder(referenceFilesFolder)) {
        return;
    }
    const auto outcome = runManagedExportScript(scripts::prepareManagedRecipesScript(
        *bundleIdentifier, airDropFolder, referenceFilesFolder));
    if (!outcome.reply && outcome.failure) {
        log::line("Lumora managed recipe setup deferred: " + *outcome.failure);
    }
    // Any other reply, "DEFERRED" without an open document among them, waits for the next
    // preparation.
}

CaptureOneManagedRecipeExportResult CaptureOneExport::exportSelectionWithManagedRecipe(
    const fs::path& exportFolder, std::string_view subfolderName, bool forReferenceFiles,
    const std::optional<std::string>& documentID) {
    auto bundleIdentifier = context_.captureOneBundleIdentifier();
    if (!bundleIdentifier) {
        return exportFailure(std::string(captureOneNotRunningMessage));
    }
    // The reference sub-folder is removed before the export: a name that is not one plain
    // folder name could point the removal anywhere.
    if (forReferenceFiles && !isValidExportSubfolderName(subfolderName)) {
        return exportFailure("Lumora could not prepare the export folder");
    }
    automation_.ensureAutomationAccess(*bundleIdentifier, true);
    // The code is passed on so that a full or read-only disk is named as the cause; other errors
    // get the general message.
    if (const auto error = createFolder(exportFolder)) {
        return exportFailure(exportDiskProblem(exportFolder, error)
                                 .value_or("Lumora could not prepare the export folder"));
    }

    fs::path destination = exportFolder;
    ExportFolderSnapshot baseline;
    if (forReferenceFiles) {
        destination = exportFolder / fs::path(std::string(subfolderName));
        std::error_code error;
        // symlink_status does not follow a link, so a link whose target is gone is still found.
        // remove_all then deletes the link itself and leaves its target alone.
        if (fs::exists(fs::symlink_status(destination, error))) {
            fs::remove_all(destination, error);
        }
    } else {
        // Must be taken before the script runs; otherwise files written early would pass for old
        // ones and the wait would not count them. The reference export needs no baseline, because
        // its sub-folder starts afresh.
        baseline = exportFolderSnapshot(destination);
    }

    const auto outcome = runManagedExportScript(scripts::exportSelectionWithManagedRecipeScript(
        *bundleIdentifier, exportFolder, subfolderName, forReferenceFiles, documentID));
    const auto reply = managedExportReply(outcome.reply, outcome.failure);
    if (reply.failure) {
        return exportFailure(*reply.failure);
    }

    // The reply's count is a 64-bit number. One above the int range, such as 3000000000, is capped
    // at 2147483647 before the cast instead of wrapping.
    const int expectedCount = static_cast<int>(
        std::min<std::int64_t>(reply.processedCount, std::numeric_limits<int>::max()));
    const double timeout = exportWaitTimeout(expectedCount);
    auto files =
        forReferenceFiles
            ? waitForExportFiles(context_.runner().clock(), destination, expectedCount, timeout)
            : waitForChangedExportFiles(context_.runner().clock(), destination, baseline,
                                        expectedCount, timeout);
    if (!files) {
        // What was written of it stays nowhere a library would list it from: the reference
        // sub-folder is this export's own.
        if (forReferenceFiles) {
            std::error_code ignored;
            fs::remove_all(destination, ignored);
        }
        // The document name is passed on even though the export failed, since the script did
        // report it.
        return {.outputURLs = {},
                .documentName = reply.documentName,
                .failureReason =
                    exportDiskProblem(destination)
                        .value_or("Capture One did not finish exporting all selected images")};
    }
    return {.outputURLs = std::move(*files),
            .documentName = reply.documentName,
            .failureReason = std::nullopt};
}

}  // namespace lumora
