// The stored files a start cannot read, set aside before anything reads them.

#include <array>
#include <nlohmann/json.hpp>

#include "platform/JsonNesting.h"
#include "platform/Log.h"
#include "storage/OrvoStorage.h"
#include "storage/UnreadableFile.h"

namespace lumora {

namespace {

namespace fs = std::filesystem;

struct StoredFileName {
    std::string_view relativePath;
    std::string_view data;
};

// Every file of the root that a store reads at start, with what the strip calls its data. The
// feature stores' files are named here too: the file store is made before any of them reads.
constexpr std::array<StoredFileName, 18> storedFileNames{{
    {"settings.json", "the settings"},
    {"folderConfig.json", "the folder choices"},
    {"setNames.json", "the Set names"},
    {"setNotes.json", "the Set notes"},
    {"setNotesMeasurements.json", "the Set measurements"},
    {"cameraAssignments.json", "the camera assignments"},
    {"sessionAssignments.json", "the session assignments"},
    {"presets/sessionPresetSlotsByCamera.json", "the saved camera settings"},
    {"presets/namedCameraSettings.json", "the named camera presets"},
    {"lightSettingsTable.json", "the light table"},
    {"captureOneAdjust.json", "the adjustments"},
    {"helperDeviceAuthorizations.json", "the paired devices"},
    {"helperFolderAccess.json", "the devices' folder access"},
    {"modePresets.json", "the capture mode presets"},
    {"referenceFileLibrary.json", "the reference files"},
    {"shotListLibrary.json", "the shot lists"},
    {"callSheetLibrary.json", "the call sheets"},
    {"moodboardLibrary.json", "the contact sheet"},
}};

// The per-Set folders, one file per Set.
constexpr std::array<StoredFileName, 2> perSetFolders{{
    {"lightSettingsTables", "a Set's light table"},
    {"captureOneAdjust", "a Set's adjustments"},
}};

// Every store writes its files as JSON, so bytes that are no JSON at all (none, a NUL, text that
// is not UTF-8) hold nothing any reader can take; nor does a name no file can be read at (a
// FIFO, a socket, a device, a file over the size limit).
bool holdsNothingReadable(const fs::path& file) {
    const auto bytes = platform::readRegularFile(file);
    if (!bytes) {
        return bytes.error() != platform::FileReadRefusal::missing;
    }
    return bytes->empty() || !platform::jsonNestsWithin(*bytes) || !nlohmann::json::accept(*bytes);
}

}  // namespace

void OrvoStorage::setAsideUnreadableStoredFiles() {
    const auto setAside = [&](const fs::path& file, std::string_view data) {
        if (!holdsNothingReadable(file)) {
            return;
        }
        if (auto kept = moveUnreadableFileAside(file); kept) {
            unreadableAtStart_.push_back(
                UnreadableStoredFile{.data = std::string(data), .keptAs = *kept});
        } else {
            log::line("Lumora storage could not set an unreadable file aside: " + kept.error());
        }
    };
    for (const auto& name : storedFileNames) {
        setAside(rootURL_ / name.relativePath, name.data);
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
            setAside(file, folder.data);
        }
    }
}

}  // namespace lumora
