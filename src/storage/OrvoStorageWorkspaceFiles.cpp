#include "storage/OrvoStorage.h"
#include "storage/detail/FileErrors.h"

namespace lumora {

namespace {

// Decoded with text keys first, as stored, so that one bad key drops its entry only.
template <typename T>
SlotMap<T> slotKeyed(std::optional<std::map<std::string, T>> stored) {
    SlotMap<T> result;
    if (!stored) {
        return result;
    }
    for (auto& [key, value] : *stored) {
        if (auto slot = slotKeyValue(key)) {
            result.insert_or_assign(*slot, std::move(value));
        }
    }
    return result;
}

template <typename T>
std::map<std::string, T> textKeyed(const SlotMap<T>& map) {
    std::map<std::string, T> result;
    for (const auto& [slot, value] : map) {
        result.emplace(std::to_string(slot), value);
    }
    return result;
}

}  // namespace

void OrvoStorage::writeSettings(const OrvoSettings& settings) {
    writeStoredValue(settings, settingsURL_);
}

SlotMap<std::string> OrvoStorage::loadSetNames() const {
    return slotKeyed(readStoredValue<std::map<std::string, std::string>>(setNamesURL_));
}

void OrvoStorage::saveSetNames(const SlotMap<std::string>& names) {
    writeStoredValue(textKeyed(names), setNamesURL_);
}

SlotMap<std::string> OrvoStorage::loadSetNotes() const {
    return slotKeyed(readStoredValue<std::map<std::string, std::string>>(setNotesURL_));
}

void OrvoStorage::saveSetNotes(const SlotMap<std::string>& notes) {
    writeStoredValue(textKeyed(notes), setNotesURL_);
}

SlotMap<SetNotesMeasurements> OrvoStorage::loadSetNotesMeasurements() const {
    return slotKeyed(
        readStoredValue<std::map<std::string, SetNotesMeasurements>>(setNotesMeasurementsURL_));
}

void OrvoStorage::saveSetNotesMeasurements(const SlotMap<SetNotesMeasurements>& measurements) {
    writeStoredValue(textKeyed(measurements), setNotesMeasurementsURL_);
}

SlotMap<CameraAssignment> OrvoStorage::loadCameraAssignments() const {
    return slotKeyed(readStoredValue<std::map<std::string, CameraAssignment>>(assignmentsURL_));
}

void OrvoStorage::saveCameraAssignments(const SlotMap<CameraAssignment>& assignments) {
    writeStoredValue(textKeyed(assignments), assignmentsURL_);
}

SlotMap<CaptureOneSessionAssignment> OrvoStorage::loadSessionAssignments() const {
    return slotKeyed(readStoredValue<std::map<std::string, CaptureOneSessionAssignment>>(
        sessionAssignmentsURL_));
}

void OrvoStorage::saveSessionAssignments(const SlotMap<CaptureOneSessionAssignment>& assignments) {
    writeStoredValue(textKeyed(assignments), sessionAssignmentsURL_);
}

void OrvoStorage::writeFolderConfig(const FolderConfig& config) {
    writeStoredValue(config, folderConfigURL_);
}

void OrvoStorage::writeSavedPresets(const std::map<std::string, SavedPreset>& presets) {
    writeStoredValue(presets, presetsURL_);
}

std::expected<void, std::string> OrvoStorage::saveNamedCameraSettingsPresets(
    const std::vector<OrvoHelperCameraSettingsPreset>& presets) {
    requireMainThread();
    const auto target = namedCameraSettingsURL();
    if (auto created = detail::createFolder(target.parent_path()); !created) {
        return created;
    }
    const auto encoded = encode(presets);
    if (!encoded) {
        return std::unexpected(encoded.error());
    }
    const auto isReadable = [](std::string_view bytes) {
        return decodeStored<std::vector<OrvoHelperCameraSettingsPreset>>(bytes).has_value();
    };
    if (auto written = replaceFile(target, *encoded, platform::readWholeFile(target), isReadable);
        !written) {
        return written;
    }
    post(sharedSessionStateDidChangeNotification);
    return {};
}

std::expected<std::vector<OrvoHelperCameraSettingsPreset>, std::string>
OrvoStorage::loadNamedCameraSettingsPresets() const {
    requireMainThread();
    const auto source = namedCameraSettingsURL();
    std::error_code error;
    if (!std::filesystem::exists(source, error) && !error) {
        return std::vector<OrvoHelperCameraSettingsPreset>{};
    }
    const auto bytes = platform::readWholeFile(source);
    if (!bytes) {
        return std::unexpected("\"" + source.string() + "\" cannot be read");
    }
    auto presets = decodeStored<std::vector<OrvoHelperCameraSettingsPreset>>(*bytes);
    if (!presets) {
        return std::unexpected("\"" + source.string() + "\" does not hold named camera presets");
    }
    return std::move(*presets);
}

}  // namespace lumora
