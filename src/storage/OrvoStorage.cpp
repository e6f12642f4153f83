#include "storage/OrvoStorage.h"

#include <cstdlib>
#include <set>

#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "platform/RunLoop.h"
#include "storage/UnreadableFile.h"
#include "storage/detail/DeviceFileTokens.h"
#include "storage/detail/FileErrors.h"
#include "storage/detail/TemporaryFiles.h"

namespace lumora {

OrvoStorage::OrvoStorage(Options options, platform::NotificationCenter& notificationCenter,
                         platform::CredentialStore& credentialStore,
                         const platform::RunLoop& runLoop)
    : notificationCenter_(notificationCenter),
      credentialStore_(credentialStore),
      runLoop_(runLoop),
      credentialServicePrefix_(std::move(options.credentialServicePrefix)),
      relocateAdjustAssetPath_(std::move(options.relocateAdjustAssetPath)),
      writeStepObserver_(std::move(options.writeStepObserver)),
      rootURL_(std::move(options.rootURL)) {
    requireMainThread();
    migrateLegacyStorage(options.applicationSupportURL, rootURL_, writeStepObserver_);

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
    removeStaleTemporaryFiles();
    removeTokensFromKeptDeviceFiles();
}

std::filesystem::path OrvoStorage::namedCameraSettingsURL() const {
    return rootURL_ / "presets" / "namedCameraSettings.json";
}

std::expected<void, std::string> OrvoStorage::writeEncoded(
    const std::expected<std::string, std::string>& encoded, const std::filesystem::path& target,
    const ReadableCheck& isReadable) {
    requireMainThread();
    auto fail = [](const std::string& description) -> std::expected<void, std::string> {
        log::line("Lumora storage write failed: " + description);
        return std::unexpected(description);
    };
    if (auto created = detail::createFolder(target.parent_path()); !created) {
        return fail(created.error());
    }
    if (!encoded) {
        return fail(encoded.error());
    }
    const bool sharedSession = isSharedSessionFile(target);
    const bool helperAccess = isHelperAccessFile(target);
    const auto existing = platform::readWholeFile(target);
    if (existing && *existing == *encoded && (sharedSession || helperAccess)) {
        return {};
    }
    if (auto written = replaceFile(target, *encoded, existing, isReadable); !written) {
        return fail(written.error());
    }
    if (sharedSession) {
        post(sharedSessionStateDidChangeNotification);
    }
    if (helperAccess) {
        post(helperAccessDidChangeNotification);
    }
    return {};
}

std::expected<void, std::string> OrvoStorage::replaceFile(
    const std::filesystem::path& target, std::string_view bytes,
    const std::optional<std::string>& existing, const ReadableCheck& isReadable) {
    // The reader showed its default in place of an undecodable file; writing over it would
    // lose whatever the user had in it for good.
    if (existing && *existing != bytes && !isReadable(*existing)) {
        // A damaged device file may still hold credentials; they never stay in the clear.
        const auto keptBytes = target == helperDeviceAuthorizationsURL_
                                   ? detail::withoutAuthorizationTokens(*existing)
                                   : *existing;
        if (auto kept = keepUnreadableCopy(target, keptBytes, writeStepObserver_); !kept) {
            return std::unexpected(kept.error());
        }
    }
    return platform::writeFileAtomically(target, bytes, writeStepObserver_);
}

void OrvoStorage::removeStaleTemporaryFiles() const {
    // Only temporary files of names this store writes: other features keep files in the root
    // and clear their own.
    std::set<std::string> rootNames;
    for (const auto& file :
         {assignmentsURL_, sessionAssignmentsURL_, setNamesURL_, setNotesURL_,
          setNotesMeasurementsURL_, settingsURL_, folderConfigURL_, lightSettingsURL_,
          captureOneAdjustURL_, helperDeviceAuthorizationsURL_}) {
        rootNames.insert(file.filename().string());
    }
    const std::set<std::string> presetNames = {presetsURL_.filename().string(),
                                               namedCameraSettingsURL().filename().string()};
    // A kept copy of an unreadable file goes with the file it was kept for.
    const auto ownIn = [](const std::set<std::string>& names) {
        return [&names](std::string_view name) {
            return names.contains(std::string(keptForName(name)));
        };
    };
    const auto isJson = [](std::string_view name) { return keptForName(name).ends_with(".json"); };
    detail::removeTemporaryFilesOf(rootURL_, ownIn(rootNames));
    detail::removeTemporaryFilesOf(presetsURL_.parent_path(), ownIn(presetNames));
    for (const auto& folder : {lightSettingsDirectoryURL_, captureOneAdjustDirectoryURL_,
                               profileModeFolder(SessionWorkflowMode::single),
                               profileModeFolder(SessionWorkflowMode::multi)}) {
        detail::removeTemporaryFilesOf(folder, isJson);
    }
}

void OrvoStorage::step(std::string_view name, const std::filesystem::path& item) const {
    if (writeStepObserver_) {
        writeStepObserver_(name, item);
    }
}

bool OrvoStorage::isSharedSessionFile(const std::filesystem::path& target) const {
    return target == settingsURL_ || target == assignmentsURL_ ||
           target == sessionAssignmentsURL_ || target == presetsURL_;
}

bool OrvoStorage::isHelperAccessFile(const std::filesystem::path& target) const {
    return target == settingsURL_ || target == helperDeviceAuthorizationsURL_;
}

void OrvoStorage::post(std::string_view name) {
    notificationCenter_.post(std::string(name), rootURL_);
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
