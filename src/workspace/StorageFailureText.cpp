#include "workspace/StorageFailureText.h"

#include <algorithm>

#include "storage/OrvoStorage.h"
#include "workspace/WorkspaceContext.h"

namespace lumora {

namespace {

std::string couldNotSavePrefix(std::string_view what) {
    return "Couldn't save " + std::string(what) + ": ";
}

}  // namespace

std::string storageWriteReason(StorageWriteProblem problem) {
    switch (problem) {
        case StorageWriteProblem::diskFull:
            return "the disk is full";
        case StorageWriteProblem::quotaExceeded:
            return "the disk quota is used up";
        case StorageWriteProblem::readOnly:
            return "the disk is read-only";
        case StorageWriteProblem::notPermitted:
            return "Lumora's data folder can't be written";
        case StorageWriteProblem::heldByAnotherLumora:
            return std::string(heldByAnotherLumoraText);
        case StorageWriteProblem::other:
            break;
    }
    return "the file couldn't be written";
}

std::string couldNotSaveText(std::string_view what, const StorageWriteFailure& failure) {
    return couldNotSavePrefix(what) + storageWriteReason(failure.problem);
}

bool saysCouldNotSave(std::string_view shown, std::string_view what) {
    return shown.starts_with(couldNotSavePrefix(what));
}

bool isCouldNotSaveText(std::string_view shown) {
    return shown.starts_with("Couldn't save ") && shown.find(": ") != std::string_view::npos;
}

namespace {

std::string dataDiskReason(StorageWriteProblem problem) {
    switch (problem) {
        case StorageWriteProblem::diskFull:
            return "the disk holding Lumora's data is full";
        case StorageWriteProblem::quotaExceeded:
            return "the disk quota for Lumora's data is used up";
        case StorageWriteProblem::readOnly:
            return "the disk holding Lumora's data is read-only";
        case StorageWriteProblem::heldByAnotherLumora:
            return std::string(heldByAnotherLumoraText);
        case StorageWriteProblem::notPermitted:
        case StorageWriteProblem::other:
            break;
    }
    return "Lumora's data folder can't be written";
}

}  // namespace

std::string lockCannotCheckCapturesText(StorageWriteProblem problem) {
    return "Lock can't check captures: " + dataDiskReason(problem);
}

namespace {

// "a", "a and b", "a, b and c".
std::string listed(const std::vector<std::string>& items) {
    std::string text;
    for (std::size_t index = 0; index < items.size(); ++index) {
        if (index > 0) {
            text += index + 1 == items.size() ? " and " : ", ";
        }
        text += items[index];
    }
    return text;
}

}  // namespace

std::string couldNotReadStoredFilesText(const std::vector<UnreadableStoredFile>& files,
                                        const std::filesystem::path& root) {
    std::vector<std::string> data;
    std::vector<std::string> kept;
    for (const auto& file : files) {
        if (std::find(data.begin(), data.end(), file.data) == data.end()) {
            data.push_back(file.data);
        }
        kept.push_back(file.keptAs.lexically_relative(root).string());
    }
    return "Couldn't read " + listed(data) + "; defaults are shown in their place, and " +
           (kept.size() == 1 ? "the file is" : "the files are") + " kept in " + root.string() +
           " as " + listed(kept);
}

std::string dataCannotBeSavedText(StorageWriteProblem problem) {
    return "Changes can't be saved: " + dataDiskReason(problem);
}

bool showFailedSave(const WorkspaceContext& context,
                    const std::optional<StorageWriteFailure>& failure, std::string_view what) {
    if (!failure) {
        return false;
    }
    context.showFailure(couldNotSaveText(what, *failure));
    return true;
}

bool showFailedSave(const WorkspaceContext& context,
                    const std::expected<void, std::string>& outcome, std::string_view what) {
    if (outcome) {
        return false;
    }
    return showFailedSave(context,
                          StorageWriteFailure{.description = outcome.error(),
                                              .problem = storageWriteProblem(outcome.error())},
                          what);
}

}  // namespace lumora
