#include "storage/OrvoStorage.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

#include "model/Uuid.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "platform/RunLoop.h"
#include "storage/StoredFileWrite.h"
#include "storage/UnreadableFile.h"
#include "storage/detail/DeviceFileTokens.h"
#include "storage/detail/FileErrors.h"

namespace lumora {

namespace {

// Earlier releases wrote the devices' folder grants through a temporary file of their own,
// ".folder-access-" and a UUID, which a writer cut short left in the root.
void removeEarlierGrantTemporaryFiles(const std::filesystem::path& root) {
    constexpr std::string_view prefix = ".folder-access-";
    constexpr std::size_t uuidLength = 36;
    std::error_code error;
    std::vector<std::filesystem::path> stale;
    for (std::filesystem::directory_iterator entry(root, error), end; !error && entry != end;
         entry.increment(error)) {
        const auto name = entry->path().filename().string();
        std::error_code typeError;
        if (name.starts_with(prefix) && name.size() == prefix.size() + uuidLength &&
            Uuid::parse(name.substr(prefix.size())) &&
            entry->symlink_status(typeError).type() == std::filesystem::file_type::regular) {
            stale.push_back(entry->path());
        }
    }
    for (const auto& file : stale) {
        std::filesystem::remove(file, error);
    }
}

}  // namespace

OrvoStorage::OrvoStorage(Options options, platform::NotificationCenter& notificationCenter,
                         platform::CredentialStore& credentialStore,
                         const platform::RunLoop& runLoop)
    : notificationCenter_(notificationCenter),
      credentialStore_(credentialStore),
      runLoop_(runLoop),
      credentialServicePrefix_(std::move(options.credentialServicePrefix)),
      relocateAdjustAssetPath_(std::move(options.relocateAdjustAssetPath)),
      writeStepObserver_(std::move(options.writeStepObserver)),
      writeFault_(std::move(options.writeFault)),
      confirmRootHeld_(std::move(options.confirmRootHeld)),
      rootURL_(std::move(options.rootURL)) {
    requireMainThread();
    if (auto migrated = migrateLegacyStorage(
            options.applicationSupportURL, rootURL_,
            StoredFileWriting(writeStepObserver_, writeFault_, {}, confirmRootHeld_));
        !migrated) {
        // A disk that refuses the copies lets the start go no further; a merge that cannot be
        // finished for another reason (a file where the root needs a folder) is logged and
        // kept out whole, as the start would meet it again.
        const auto problem = storageWriteProblem(migrated.error());
        if (problem == StorageWriteProblem::diskFull ||
            problem == StorageWriteProblem::quotaExceeded ||
            problem == StorageWriteProblem::readOnly ||
            problem == StorageWriteProblem::heldByAnotherLumora) {
            legacyMigrationFailure_ = StorageWriteFailure{
                .file = rootURL_, .description = migrated.error(), .problem = problem};
        }
    }

    presetsURL_ = rootURL_ / "presets" / "sessionPresetSlotsByCamera.json";
    assignmentsURL_ = rootURL_ / "cameraAssignments.json";
    sessionAssignmentsURL_ = rootURL_ / "sessionAssignments.json";
    setNamesURL_ = rootURL_ / "setNames.json";
    setNotesURL_ = rootURL_ / "setNotes.json";
    setNotesMeasurementsURL_ = rootURL_ / "setNotesMeasurements.json";
    settingsURL_ = rootURL_ / "settings.json";
    folderConfigURL_ = rootURL_ / "folderConfig.json";
    lightSettingsURL_ = rootURL_ / "lightSettingsTable.json";
    lightSettingsDirectoryURL_ = rootURL_ / "lightSettingsTables";
    captureOneAdjustURL_ = rootURL_ / "captureOneAdjust.json";
    captureOneAdjustDirectoryURL_ = rootURL_ / "captureOneAdjust";
    profilesURL_ = rootURL_ / "profiles";
    helperDeviceAuthorizationsURL_ = rootURL_ / "helperDeviceAuthorizations.json";

    for (const auto& folder : {presetsURL_.parent_path(), lightSettingsDirectoryURL_,
                               captureOneAdjustDirectoryURL_, profilesURL_}) {
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
    }
    finishInterruptedProfileSaves();
    putBackEditsCutShort();
    removeStaleTemporaryFiles();
    setAsideUnreadableStoredFiles(options.featureFiles);
    // After the set-aside: a device file it kept may hold credentials.
    removeTokensFromKeptDeviceFiles();
}

std::filesystem::path OrvoStorage::namedCameraSettingsURL() const {
    return rootURL_ / "presets" / "namedCameraSettings.json";
}

std::expected<void, std::string> OrvoStorage::writeEncoded(
    const std::expected<std::string, std::string>& encoded, const std::filesystem::path& target,
    const ReadableCheck& isReadable) {
    requireMainThread();
    return writeEncoded(encoded, target, isReadable, platform::readWholeFile(target));
}

std::expected<void, std::string> OrvoStorage::writeEncoded(
    const std::expected<std::string, std::string>& encoded, const std::filesystem::path& target,
    const ReadableCheck& isReadable, const std::optional<std::string>& existing) {
    requireMainThread();
    auto fail = [&](const std::string& description) -> std::expected<void, std::string> {
        log::line("Lumora storage write failed: " + description);
        return recordWriteFailure(target, description);
    };
    if (auto admitted = admitChange(target); !admitted) {
        return admitted;
    }
    if (auto created = detail::createFolder(target.parent_path()); !created) {
        return fail(created.error());
    }
    if (!encoded) {
        return fail(encoded.error());
    }
    const bool sharedSession = isSharedSessionFile(target);
    const bool helperAccess = isHelperAccessFile(target);
    if (existing && *existing == *encoded && (sharedSession || helperAccess)) {
        return {};
    }
    if (auto written = replaceFile(target, *encoded, existing, isReadable); !written) {
        return fail(written.error());
    }
    recordWriteSaved();
    if (sharedSession) {
        post(sharedSessionStateDidChangeNotification, target);
    }
    if (helperAccess) {
        post(helperAccessDidChangeNotification, target);
    }
    return {};
}

std::expected<void, std::string> OrvoStorage::replaceFile(
    const std::filesystem::path& target, std::string_view bytes,
    const std::optional<std::string>& existing, const ReadableCheck& isReadable) {
    return writeStoredFile(StoredFileWrite{
        .target = target,
        .bytes = bytes,
        .existing = existing,
        .isReadable = isReadable,
        // A damaged device file may still hold credentials; they never stay in the clear.
        .keptForm = target == helperDeviceAuthorizationsURL_
                        ? std::function<std::string(std::string_view)>([](std::string_view kept) {
                              return detail::withoutAuthorizationTokens(kept);
                          })
                        : nullptr,
        .observer = writeStepObserver_,
        .fault = writeFault_,
    });
}

std::unexpected<std::string> OrvoStorage::recordWriteFailure(const std::filesystem::path& target,
                                                             const std::string& description) {
    ++failedWriteCount_;
    lastWriteFailure_ = StorageWriteFailure{
        .file = target,
        .description = description,
        .problem = storageWriteProblem(description),
    };
    lastFailedWriteSerial_ = ++writeSerial_;
    writeOutcomes_.notifyChanged();
    return std::unexpected(description);
}

void OrvoStorage::recordWriteSaved() {
    lastSavedWriteSerial_ = ++writeSerial_;
    writeOutcomes_.notifyChanged();
}

StoredFileWriting OrvoStorage::storedFileWriting() {
    return {writeStepObserver_, writeFault_,
            [this](const std::filesystem::path& target,
                   const std::expected<void, std::string>& outcome) {
                // The counts are the main thread's, as the store's own writes are.
                if (!runLoop_.isMainThread()) {
                    return;
                }
                if (outcome) {
                    recordWriteSaved();
                } else {
                    // The feature store logs it.
                    recordWriteFailure(target, outcome.error());
                }
            },
            [this]() -> std::expected<void, std::string> {
                if (confirmRootHeld_) {
                    return confirmRootHeld_();
                }
                return {};
            }};
}

std::expected<void, std::string> OrvoStorage::admitChange(const std::filesystem::path& target) {
    if (confirmRootHeld_) {
        if (auto held = confirmRootHeld_(); !held) {
            log::line("Lumora storage write failed: " + held.error());
            return recordWriteFailure(target, held.error());
        }
    }
    return {};
}

std::optional<StorageWriteProblem> OrvoStorage::rootWriteProblem() const {
    if (confirmRootHeld_) {
        if (auto held = confirmRootHeld_(); !held) {
            return storageWriteProblem(held.error());
        }
    }
    if (writeFault_) {
        if (auto error = writeFault_(rootURL_)) {
            return storageWriteProblem(*error);
        }
    }
    if (::access(rootURL_.c_str(), W_OK) != 0) {
        if (errno != ENOENT) {
            return storageWriteProblem(errno);
        }
        // The start could not make the root (a full disk has no room for a folder either);
        // every write makes it first, so that is what it meets.
        std::error_code error;
        std::filesystem::create_directories(rootURL_, error);
        if (error) {
            return storageWriteProblem(error.value());
        }
    }
    struct statvfs space {};
    if (::statvfs(rootURL_.c_str(), &space) != 0) {
        return std::nullopt;
    }
    if ((space.f_flag & ST_RDONLY) != 0) {
        return StorageWriteProblem::readOnly;
    }
    // Not one block left for this user: no new file gets any bytes.
    if (space.f_bavail == 0) {
        return StorageWriteProblem::diskFull;
    }
    return std::nullopt;
}

void OrvoStorage::removeStaleTemporaryFiles() const {
    // The store is made before any feature's store writes into the root, so every temporary
    // file of the atomic writer found here now was left by a writer cut short: the root's files
    // of every feature, the store's own folders, the capture-mode log and the bug reports.
    const auto anyTarget = [](std::string_view) { return true; };
    platform::removeInterruptedWrites(rootURL_, anyTarget);
    // Only the store's JSON files in its own folders: the profile folders also hold the
    // snapshots' folders, whose names are the user's. The preset load records sit in
    // "profiles" itself.
    const auto isJson = [](std::string_view name) { return keptForName(name).ends_with(".json"); };
    for (const auto& folder :
         {presetsURL_.parent_path(), lightSettingsDirectoryURL_, captureOneAdjustDirectoryURL_,
          profilesURL_, profileModeFolder(SessionWorkflowMode::single),
          profileModeFolder(SessionWorkflowMode::multi)}) {
        platform::removeInterruptedWrites(folder, isJson);
    }
    for (const auto* folder : {"logs", "BugReports"}) {
        platform::removeInterruptedWrites(rootURL_ / folder, anyTarget);
    }
    removeEarlierGrantTemporaryFiles(rootURL_);
}

void OrvoStorage::step(std::string_view name, const std::filesystem::path& item) const {
    if (writeStepObserver_) {
        writeStepObserver_(name, item);
    }
}

bool OrvoStorage::isSharedSessionFile(const std::filesystem::path& target) const {
    // Set texts, the folder config and light tables too: the other strip and the phone (through the
    // first strip) edit them, and a strip that missed such a write would store its stale copy over
    // it.
    return target == settingsURL_ || target == assignmentsURL_ ||
           target == sessionAssignmentsURL_ || target == presetsURL_ || target == setNamesURL_ ||
           target == setNotesURL_ || target == setNotesMeasurementsURL_ ||
           target == folderConfigURL_ || target.parent_path() == lightSettingsDirectoryURL_;
}

bool OrvoStorage::isHelperAccessFile(const std::filesystem::path& target) const {
    return target == settingsURL_ || target == helperDeviceAuthorizationsURL_;
}

void OrvoStorage::post(std::string_view name, const std::filesystem::path& file) {
    notificationCenter_.post(platform::Notification{
        .name = std::string(name),
        .object = rootURL_,
        .userInfo = {{std::string(changedFileKey), file.string()}},
    });
}

void OrvoStorage::removeQuietly(const std::filesystem::path& item) {
    std::error_code ignored;
    std::filesystem::remove_all(item, ignored);
}

void OrvoStorage::requireMainThread() const {
    // Reads and writes of one file must never overlap, and the store takes no lock.
    if (!runLoop_.isMainThread()) {
        log::line("Lumora storage used off the main thread");
        std::abort();
    }
}

}  // namespace lumora
