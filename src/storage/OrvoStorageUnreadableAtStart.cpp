// The stored files a start cannot read, set aside before anything reads them.

#include <array>
#include <nlohmann/json.hpp>

#include "platform/JsonNesting.h"
#include "platform/Log.h"
#include "storage/OrvoStorage.h"
#include "storage/OrvoStorageValues.h"
#include "storage/UnreadableFile.h"
#include "storage/detail/DeviceFileTokens.h"

namespace lumora {

namespace {

namespace fs = std::filesystem;

template <typename T>
bool decodesAs(std::string_view bytes) {
    return decodeStored<T>(bytes).has_value();
}

struct StoredFileName {
    std::string_view relativePath;
    std::string_view data;
    // Whether the bytes decode as what the file's reader reads from them.
    bool (*isReadable)(std::string_view bytes);
};

// Every file of the root that the file store reads, with what the strip calls its data and
// what its reader decodes it as.
constexpr std::array<StoredFileName, 12> storedFileNames{{
    {"settings.json", "the settings", decodesAs<OrvoSettings>},
    {"folderConfig.json", "the folder choices", decodesAs<FolderConfig>},
    {"setNames.json", "the Set names", decodesAs<SlotMap<std::string>>},
    {"setNotes.json", "the Set notes", decodesAs<SlotMap<std::string>>},
    {"setNotesMeasurements.json", "the Set measurements", decodesAs<SlotMap<SetNotesMeasurements>>},
    {"cameraAssignments.json", "the camera assignments", decodesAs<SlotMap<CameraAssignment>>},
    {"sessionAssignments.json", "the session assignments",
     decodesAs<SlotMap<CaptureOneSessionAssignment>>},
    {"presets/sessionPresetSlotsByCamera.json", "the saved camera settings",
     decodesAs<std::map<std::string, SavedPreset>>},
    {"presets/namedCameraSettings.json", "the named camera presets",
     decodesAs<std::vector<OrvoHelperCameraSettingsPreset>>},
    {"lightSettingsTable.json", "the light table", decodesAs<OrvoLightSettingsTable>},
    {"captureOneAdjust.json", "the adjustments", decodesAs<CaptureOneAdjustState>},
    {"helperDeviceAuthorizations.json", "the paired devices", detail::isReadableDeviceFile},
}};

// The per-Set folders, one file per Set.
constexpr std::array<StoredFileName, 2> perSetFolders{{
    {"lightSettingsTables", "a Set's light table", decodesAs<OrvoLightSettingsTable>},
    {"captureOneAdjust", "a Set's adjustments", decodesAs<CaptureOneAdjustState>},
}};

// Every store writes its files as JSON, so bytes that are no JSON at all (none, a NUL, text that
// is not UTF-8, JSON cut short) hold nothing any reader can take; nor does a name no file can be
// read at (a FIFO, a socket, a device, a file over the size limit); nor JSON its reader does not
// decode (another shape), which it would show as its default all the same.
bool holdsNothingReadable(const fs::path& file,
                          const std::function<bool(std::string_view)>& isReadable) {
    const auto bytes = platform::readRegularFile(file);
    if (!bytes) {
        return bytes.error() != platform::FileReadRefusal::missing;
    }
    return bytes->empty() || !platform::jsonNestsWithin(*bytes) ||
           !nlohmann::json::accept(*bytes) || (isReadable && !isReadable(*bytes));
}

}  // namespace

void OrvoStorage::setAsideUnreadableStoredFiles(const std::vector<StoredFileCheck>& featureFiles) {
    const auto setAside = [&](const fs::path& file, std::string_view data,
                              const std::function<bool(std::string_view)>& isReadable) {
        if (!holdsNothingReadable(file, isReadable)) {
            return;
        }
        if (auto kept = moveUnreadableFileAside(file); kept) {
            noteUnreadableAtStart(UnreadableStoredFile{.data = std::string(data), .keptAs = *kept});
        } else {
            log::line("Lumora storage could not set an unreadable file aside: " + kept.error());
        }
    };
    for (const auto& name : storedFileNames) {
        setAside(rootURL_ / name.relativePath, name.data, name.isReadable);
    }
    for (const auto& feature : featureFiles) {
        setAside(rootURL_ / feature.relativePath, feature.data, feature.isReadable);
    }
    for (const auto& folder : perSetFolders) {
        std::error_code error;
        std::vector<fs::path> files;
        for (fs::directory_iterator entry(rootURL_ / folder.relativePath, error), end;
             !error && entry != end; entry.increment(error)) {
            const auto name = entry->path().filename().string();
            if (name.ends_with(".json") && !name.starts_with(".")) {
                files.push_back(entry->path());
            }
        }
        for (const auto& file : files) {
            setAside(file, folder.data, folder.isReadable);
        }
    }
}

void OrvoStorage::noteUnreadableAtStart(UnreadableStoredFile file) {
    unreadableAtStart_.push_back(std::move(file));
}

}  // namespace lumora
