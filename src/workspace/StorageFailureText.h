#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/StorageWriteFailure.h"

namespace lumora {

class OrvoStorage;
struct UnreadableStoredFile;
class WorkspaceContext;

// Why a save did not happen, as the strip says it: "the disk is full".
std::string storageWriteReason(StorageWriteProblem problem);
// "Couldn't save <what>: <why>", the failure of an operation whose write did not happen.
std::string couldNotSaveText(std::string_view what, const StorageWriteFailure& failure);
// Whether `shown` is that failure for `what`, whatever the reason it gave.
bool saysCouldNotSave(std::string_view shown, std::string_view what);
// Whether `shown` is such a failure for anything.
bool isCouldNotSaveText(std::string_view shown);
// The Lock's standing failure while the capture report cannot reach the storage root.
std::string lockCannotCheckCapturesText(StorageWriteProblem problem);
// What the strip says once at start of the stored files it could not read: which data, and where
// each file was kept; the defaults show in their place.
std::string couldNotReadStoredFilesText(const std::vector<UnreadableStoredFile>& files,
                                        const std::filesystem::path& root);
// What the strip says at start when the storage root cannot take a file.
std::string dataCannotBeSavedText(StorageWriteProblem problem);

// Shows the failure of the operation named `what` when one of its writes failed; true then, and
// the caller shows no success text.
bool showFailedSave(const WorkspaceContext& context,
                    const std::optional<StorageWriteFailure>& failure, std::string_view what);
// The same for one write's outcome.
bool showFailedSave(const WorkspaceContext& context,
                    const std::expected<void, std::string>& outcome, std::string_view what);

}  // namespace lumora
