#include <algorithm>
#include <cctype>

#include "model/Uuid.h"
#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "storage/OrvoStorage.h"
#include "storage/OrvoStorageValues.h"
#include "storage/StoredFileWrite.h"
#include "storage/UnreadableFile.h"
#include "storage/detail/FileErrors.h"
#include "storage/detail/FileItems.h"
#include "text/Text.h"

namespace lumora {

namespace {

// Never part of a preset's copy of the root: the presets themselves, folders other features
// fill and empty on their own, the approved devices, and throw-away files.
constexpr std::string_view excludedSnapshotNames[] = {
    "profiles",
    "airdrop",
    "scripts",
    "helperdeviceauthorizations.json",
    "capturedonepayload.json",
    "varizerovavdiagnostics.log",
};

constexpr std::string_view unreadableCopyMarker = ".unreadable";

// Hidden folders of the mode folder during a save: the preset being built, and the former
// snapshot moved aside.
constexpr std::string_view stagingPrefix = ".saving-";
constexpr std::string_view backupPrefix = ".previous-";

std::string asciiLowercased(std::string text) {
    std::ranges::transform(text, text.begin(),
                           [](unsigned char character) { return std::tolower(character); });
    return text;
}

bool isHidden(const std::filesystem::path& item) {
    return item.filename().string().starts_with('.');
}

bool isExcludedFromSnapshot(const std::string& name) {
    const auto lowercased = asciiLowercased(name);
    return std::ranges::any_of(excludedSnapshotNames, [&](std::string_view excluded) {
        // A kept copy of an unreadable file goes with the file it was kept for: the device
        // file in particular may hold credentials of an older form.
        return lowercased == excluded ||
               lowercased.starts_with(std::string(excluded) + std::string(unreadableCopyMarker));
    });
}

// The items directly in a folder, hidden ones left out, by name; nothing when it cannot be
// listed.
std::expected<std::vector<std::filesystem::path>, std::string> visibleItems(
    const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> items;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        if (!isHidden(entry->path())) {
            items.push_back(entry->path());
        }
    }
    if (error) {
        return std::unexpected(detail::describeFileError(folder, error));
    }
    std::ranges::sort(items);
    return items;
}

std::expected<void, std::string> moveItem(const std::filesystem::path& from,
                                          const std::filesystem::path& to) {
    std::error_code error;
    std::filesystem::rename(from, to, error);
    if (error) {
        return std::unexpected(detail::describeFileError(from, error));
    }
    return {};
}

// Item by item by the one write rule: a disk that runs out part-way refuses the copy there.
std::expected<void, std::string> copySnapshot(const std::filesystem::path& root,
                                              const std::filesystem::path& staging,
                                              const StoredFileWriting& writing) {
    auto items = visibleItems(root);
    if (!items) {
        return std::unexpected(items.error());
    }
    for (const auto& item : *items) {
        const auto name = item.filename();
        if (isExcludedFromSnapshot(name.string())) {
            continue;
        }
        auto copied =
            putStoredFile(staging / name, writing, [&]() -> std::expected<void, std::string> {
                std::error_code error;
                std::filesystem::copy(item, staging / name,
                                      std::filesystem::copy_options::recursive |
                                          std::filesystem::copy_options::copy_symlinks,
                                      error);
                if (error) {
                    return std::unexpected(detail::describeFileError(item, error));
                }
                return {};
            });
        if (!copied) {
            return copied;
        }
    }
    return {};
}

// The file name of the preset a staging folder holds, when its record was written: a record
// whose name gives its own file name. Staging folders of earlier releases held a copy of the
// root and no such record.
std::optional<std::string> stagedRecordFileName(const std::filesystem::path& stagingFolder) {
    std::error_code error;
    for (std::filesystem::directory_iterator entry(stagingFolder, error), end;
         !error && entry != end; entry.increment(error)) {
        const auto& file = entry->path();
        if (file.extension() != ".json" || isHidden(file)) {
            continue;
        }
        const auto bytes = platform::readWholeFile(file);
        const auto profile = bytes ? decodeStored<OrvoSavedProfile>(*bytes) : std::nullopt;
        if (profile &&
            OrvoStorage::sanitizedProfileFileName(profile->name) == file.stem().string()) {
            return file.stem().string();
        }
    }
    return std::nullopt;
}

}  // namespace

std::string OrvoStorage::sanitizedProfileFileName(std::string_view name) {
    const auto trimmed = text::trimmedWhiteSpace(name);
    std::string replaced;
    bool inRun = false;
    for (char character : trimmed) {
        const auto byte = static_cast<unsigned char>(character);
        const bool allowed = std::isalnum(byte) != 0 && byte < 0x80;
        if (allowed || character == '.' || character == '_' || character == ' ' ||
            character == '-') {
            replaced.push_back(character);
            inRun = false;
        } else if (!inRun) {
            // Every byte of a multi-byte character is outside the allowed set, so a run of
            // bytes is a run of characters.
            replaced.push_back('_');
            inRun = true;
        }
    }
    // Only allowed ASCII is left, so the blank is the only white space there can be.
    const auto first = replaced.find_first_not_of("._ ");
    if (first == std::string::npos) {
        return "Lumora Preset";
    }
    const auto last = replaced.find_last_not_of("._ ");
    return replaced.substr(first, last - first + 1);
}

std::filesystem::path OrvoStorage::profileModeFolder(SessionWorkflowMode mode) const {
    return profilesURL_ / (mode == SessionWorkflowMode::multi ? "Vura Zezarud" : "Single Session");
}

// A save builds the whole preset in a staging folder first: the snapshot, then the record,
// written last, so that a staging folder holding its record is complete. The switch then moves
// the former snapshot aside, the new snapshot in and the record over the former one; a start
// after a save cut short finishes a complete staging folder and drops an incomplete one, so
// the record and its snapshot are always of the same save.
bool OrvoStorage::saveProfile(const OrvoSavedProfile& profile) {
    requireMainThread();
    const auto modeFolder = profileModeFolder(profile.orvoSettings.sessionWorkflowMode);
    if (!admitChange(modeFolder)) {
        return false;
    }
    const auto fileName = sanitizedProfileFileName(profile.name);
    const auto stagingFolder = modeFolder / (std::string(stagingPrefix) + Uuid::random().string());

    const auto saved = [&]() -> std::expected<void, std::string> {
        const auto stagedSnapshot = stagingFolder / (fileName + ".assets");
        if (auto created = detail::createFolder(stagedSnapshot); !created) {
            return created;
        }
        const auto encoded = encode(profile);
        if (!encoded) {
            return std::unexpected(encoded.error());
        }
        // Counted with the save's own outcome below.
        const StoredFileWriting writing(writeStepObserver_, writeFault_, {}, confirmRootHeld_);
        if (auto copied = copySnapshot(rootURL_, stagedSnapshot, writing); !copied) {
            return copied;
        }
        step("snapshot copied", stagedSnapshot);
        // A staging folder of its own: nothing stands at the name to keep.
        const std::optional<std::string> nothing = std::string();
        if (auto written = writeStoredFile(StoredFileWrite{
                .target = stagingFolder / (fileName + ".json"),
                .bytes = *encoded,
                .existing = nothing,
                .observer = writeStepObserver_,
                .fault = writeFault_,
            });
            !written) {
            return written;
        }
        return switchInStagedProfile(modeFolder, stagingFolder, fileName);
    }();
    removeQuietly(stagingFolder);
    if (!saved) {
        log::line("Lumora preset save failed: " + saved.error());
        (void)recordWriteFailure(modeFolder / (fileName + ".json"), saved.error());
    } else {
        recordWriteSaved();
    }
    return saved.has_value();
}

std::expected<void, std::string> OrvoStorage::switchInStagedProfile(
    const std::filesystem::path& modeFolder, const std::filesystem::path& stagingFolder,
    const std::string& fileName) const {
    const auto snapshotFolder = modeFolder / (fileName + ".assets");
    const auto stagedSnapshot = stagingFolder / (fileName + ".assets");
    const auto backupFolder = modeFolder / (std::string(backupPrefix) + Uuid::random().string());
    // A staged snapshot is gone already when an earlier start moved it in before it was cut
    // short; the snapshot in place is the new one then.
    bool snapshotMovedIn = false;
    bool formerSnapshotMoved = false;
    if (detail::somethingExists(stagedSnapshot)) {
        if (detail::somethingExists(snapshotFolder)) {
            if (auto moved = moveItem(snapshotFolder, backupFolder); !moved) {
                return moved;
            }
            formerSnapshotMoved = true;
            step("former snapshot moved aside", backupFolder);
        }
        if (auto moved = moveItem(stagedSnapshot, snapshotFolder); !moved) {
            if (formerSnapshotMoved) {
                (void)moveItem(backupFolder, snapshotFolder);
            }
            return moved;
        }
        snapshotMovedIn = true;
        step("snapshot moved in", snapshotFolder);
    }
    const auto recordFile = modeFolder / (fileName + ".json");
    if (auto moved = moveItem(stagingFolder / (fileName + ".json"), recordFile); !moved) {
        if (snapshotMovedIn) {
            removeQuietly(snapshotFolder);
        }
        if (formerSnapshotMoved) {
            (void)moveItem(backupFolder, snapshotFolder);
        }
        return moved;
    }
    step("record moved in", recordFile);
    if (auto synced = platform::syncFolder(modeFolder); !synced) {
        log::line("Lumora storage write failed: " + synced.error());
    }
    removeQuietly(backupFolder);
    return {};
}

void OrvoStorage::finishInterruptedProfileSaves() const {
    for (const auto mode : {SessionWorkflowMode::single, SessionWorkflowMode::multi}) {
        const auto modeFolder = profileModeFolder(mode);
        std::vector<std::filesystem::path> stagingFolders;
        std::vector<std::filesystem::path> backupFolders;
        std::error_code error;
        for (std::filesystem::directory_iterator entry(modeFolder, error), end;
             !error && entry != end; entry.increment(error)) {
            const auto name = entry->path().filename().string();
            if (name.starts_with(stagingPrefix)) {
                stagingFolders.push_back(entry->path());
            } else if (name.starts_with(backupPrefix)) {
                backupFolders.push_back(entry->path());
            }
        }
        for (const auto& stagingFolder : stagingFolders) {
            const auto fileName = stagedRecordFileName(stagingFolder);
            if (!fileName) {
                // Cut short before its record was written: the preset in place is untouched.
                removeQuietly(stagingFolder);
                continue;
            }
            if (auto switched = switchInStagedProfile(modeFolder, stagingFolder, *fileName);
                !switched) {
                // Left for the next start to try again.
                log::line("Lumora preset save failed: " + switched.error());
                continue;
            }
            removeQuietly(stagingFolder);
        }
        // A former snapshot moved aside belongs to a save that has been finished by now.
        for (const auto& backupFolder : backupFolders) {
            removeQuietly(backupFolder);
        }
    }
}

std::optional<OrvoSavedProfile> OrvoStorage::loadSavedProfile(std::string_view name,
                                                              SessionWorkflowMode mode) const {
    const auto fileName = sanitizedProfileFileName(name) + ".json";
    if (auto profile = readStoredValue<OrvoSavedProfile>(profileModeFolder(mode) / fileName)) {
        return profile;
    }
    return readStoredValue<OrvoSavedProfile>(profilesURL_ / fileName);
}

bool OrvoStorage::savedProfileExists(std::string_view name, SessionWorkflowMode mode) const {
    requireMainThread();
    const auto fileName = sanitizedProfileFileName(name) + ".json";
    return detail::somethingExists(profileModeFolder(mode) / fileName) ||
           detail::somethingExists(profilesURL_ / fileName);
}

std::optional<std::filesystem::path> OrvoStorage::savedProfileAssetsURL(
    std::string_view name, SessionWorkflowMode mode) const {
    requireMainThread();
    const auto folderName = sanitizedProfileFileName(name) + ".assets";
    for (const auto& folder : {profileModeFolder(mode), profilesURL_}) {
        if (detail::somethingExists(folder / folderName)) {
            return folder / folderName;
        }
    }
    return std::nullopt;
}

std::vector<std::filesystem::path> OrvoStorage::savedProfileFiles(SessionWorkflowMode mode) const {
    requireMainThread();
    std::vector<std::filesystem::path> files;
    for (const auto& folder : {profileModeFolder(mode), profilesURL_}) {
        if (auto items = visibleItems(folder)) {
            files.insert(files.end(), items->begin(), items->end());
        }
    }
    return files;
}

std::vector<std::string> OrvoStorage::loadSavedProfiles(SessionWorkflowMode mode) const {
    std::vector<std::string> names;
    for (const auto& file : savedProfileFiles(mode)) {
        if (asciiLowercased(file.extension().string()) != ".json") {
            continue;
        }
        auto profile = readStoredValue<OrvoSavedProfile>(file);
        auto name = profile ? profile->name : file.stem().string();
        if (!text::trimmedWhiteSpace(name).empty()) {
            names.push_back(std::move(name));
        }
    }
    std::ranges::stable_sort(names, [](const std::string& a, const std::string& b) {
        return text::compareLocalized(text::lowercased(a), text::lowercased(b)) < 0;
    });
    return names;
}

std::filesystem::path OrvoStorage::presetLoadInProgressURL(int workspace) const {
    return profilesURL_ / (".loading-workspace-" + std::to_string(workspace) + ".json");
}

bool OrvoStorage::beginPresetLoad(const PresetLoadInProgress& load) {
    requireMainThread();
    if (!admitChange(presetLoadInProgressURL(load.workspace))) {
        return false;
    }
    if (auto created = detail::createFolder(profilesURL_); !created) {
        log::line("Lumora storage write failed: " + created.error());
        return false;
    }
    return writeStoredValue(load, presetLoadInProgressURL(load.workspace)).has_value();
}

std::expected<std::optional<PresetLoadInProgress>, UnreadablePresetLoad>
OrvoStorage::presetLoadInProgress(int workspace) {
    requireMainThread();
    const auto file = presetLoadInProgressURL(workspace);
    if (!detail::somethingExists(file)) {
        return std::nullopt;
    }
    const auto bytes = platform::readWholeFile(file);
    auto load = bytes ? decodeStored<PresetLoadInProgress>(*bytes) : std::nullopt;
    if (load && load->workspace == workspace) {
        return load;
    }
    // Written whole or not at all, so the file was damaged after its write; nothing can be
    // finished from it, and what it still holds is kept for whoever looks into it.
    log::line("Lumora could not read a preset load record: " + file.string());
    if (auto kept = moveUnreadableFileAside(file); !kept) {
        log::line("Lumora storage write failed: " + kept.error());
    }
    return std::unexpected(
        UnreadablePresetLoad{.presetName = load ? std::optional(load->name)
                                                : presetLoadNameOf(bytes.value_or(std::string()))});
}

void OrvoStorage::endPresetLoad(int workspace) {
    requireMainThread();
    const auto file = presetLoadInProgressURL(workspace);
    if (!admitChange(file)) {
        return;
    }
    std::error_code error;
    std::filesystem::remove(file, error);
    if (error) {
        log::line("Lumora storage write failed: " + detail::describeFileError(file, error));
        return;
    }
    if (auto synced = platform::syncFolder(profilesURL_); !synced) {
        log::line("Lumora storage write failed: " + synced.error());
    }
    step("file deleted", file);
}

}  // namespace lumora
