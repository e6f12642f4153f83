/*
 * Builds the sentences shown when stored data can't be saved or read, and recognises its own save
 * failures later. A save failure joins a fixed opening with a reason chosen from the
 * StorageWriteProblem. One set of reasons follows a named operation; the other names Lumora's data
 * disk, for failures not tied to one. showFailedSave takes the text to the status line and tells
 * the caller whether a failure was shown.
 */
#include "workspace/StorageFailureText.h"

#include <algorithm>

#include "storage/OrvoStorage.h"
#include "workspace/WorkspaceContext.h"

namespace lumora {

namespace {

// The writer and saysCouldNotSave both build on this, so their wording stays matched;
// isCouldNotSaveText spells the opening out itself and must be changed along with it.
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

// The colon closes the name, so a failure to save "the Set list" is not taken for one of "the
// Set".
bool saysCouldNotSave(std::string_view shown, std::string_view what) {
    return shown.starts_with(couldNotSavePrefix(what));
}

bool isCouldNotSaveText(std::string_view shown) {
    return shown.starts_with("Couldn't save ") && shown.find(": ") != std::string_view::npos;
}

namespace {

// notPermitted and other share the closing text, so a problem without a reason of its own still
// names the data folder.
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
std::string listed(const std::vector<std::string>& items, std::string_view last = " and ") {
    std::string text;
    for (std::size_t index = 0; index < items.size(); ++index) {
        if (index > 0) {
            // The last separator stands before the final item only: a, b and c with " and in "
            // give "a, b and in c".
            text += index + 1 == items.size() ? std::string(last) : std::string(", ");
        }
        text += items[index];
    }
    return text;
}

}  // namespace

// Names the data once even when several of its files failed, but lists every kept file under its
// folder. Expects at least one file, as the sentence has no form for none.
std::string couldNotReadStoredFilesText(const std::vector<UnreadableStoredFile>& files,
                                        const std::filesystem::path& root) {
    std::vector<std::string> data;
    // By folder, the root's first: the configuration's defaults are kept beside themselves.
    std::vector<std::pair<std::filesystem::path, std::vector<std::string>>> keptIn{{root, {}}};
    for (const auto& file : files) {
        if (std::find(data.begin(), data.end(), file.data) == data.end()) {
            data.push_back(file.data);
        }
        const auto relative = file.keptAs.lexically_relative(root);
        // A path outside the root comes out starting with "..", or empty when no relative form
        // exists. With root /data, /data/old/a is listed as old/a under /data, while /conf/b is
        // listed as b under /conf.
        const bool inRoot = !relative.empty() && *relative.begin() != "..";
        const auto folder = inRoot ? root : file.keptAs.parent_path();
        auto group = std::find_if(keptIn.begin(), keptIn.end(),
                                  [&](const auto& entry) { return entry.first == folder; });
        if (group == keptIn.end()) {
            group = keptIn.insert(keptIn.end(), {folder, {}});
        }
        group->second.push_back(inRoot ? relative.string() : file.keptAs.filename().string());
    }
    // The root's group is there from the start so that it comes first, and goes when nothing was
    // kept in it.
    std::erase_if(keptIn, [](const auto& entry) { return entry.second.empty(); });
    std::vector<std::string> places;
    for (const auto& [folder, names] : keptIn) {
        places.push_back(folder.string() + " as " + listed(names));
    }
    return "Couldn't read " + listed(data) + "; defaults are shown in their place, and " +
           (files.size() == 1 ? "the file is" : "the files are") + " kept in " +
           listed(places, " and in ");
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

// Only the problem derived from the error string decides the shown reason; the string itself goes
// into description, which couldNotSaveText doesn't use.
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
