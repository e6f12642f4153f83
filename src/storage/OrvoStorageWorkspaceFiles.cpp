/*
 * Loads, saves and updates the workspace records, each in a file of its own. Slot-keyed maps load
 * as empty when nothing decodes, saves encode the whole value through writeStoredValue, and
 * updates read, change and write back in one call. The named camera presets take a longer path:
 * admission, folder, encoding, replacement and then a notification, and their load reports a
 * damaged file.
 */
#include "storage/OrvoStorage.h"
#include "storage/OrvoStorageValues.h"
#include "storage/detail/FileErrors.h"

namespace lumora {

namespace {

// Slot keys go through the model's coder: text that is not a decimal integer drops its entry,
// and a decimal key beyond 64 bits makes the file undecodable, so it is kept aside on the next
// save instead of losing that entry.
template <typename T>
SlotMap<T> slotKeyed(std::optional<SlotMap<T>> stored) {
    return stored ? std::move(*stored) : SlotMap<T>{};
}

}  // namespace

std::expected<void, std::string> OrvoStorage::writeSettings(const OrvoSettings& settings) {
    return writeStoredValue(settings, settingsURL_);
}

// Callers cannot tell a missing file from a damaged one here: both come back as an empty map.
SlotMap<std::string> OrvoStorage::loadSetNames() const {
    return slotKeyed(readStoredValue<SlotMap<std::string>>(setNamesURL_));
}

// The map given is the whole new content: an entry left out of it is not written. To change one
// slot and keep the others, go through updateSetNames.
std::expected<void, std::string> OrvoStorage::saveSetNames(const SlotMap<std::string>& names) {
    return writeStoredValue(names, setNamesURL_);
}

SlotMap<std::string> OrvoStorage::loadSetNotes() const {
    return slotKeyed(readStoredValue<SlotMap<std::string>>(setNotesURL_));
}

std::expected<void, std::string> OrvoStorage::saveSetNotes(const SlotMap<std::string>& notes) {
    return writeStoredValue(notes, setNotesURL_);
}

SlotMap<SetNotesMeasurements> OrvoStorage::loadSetNotesMeasurements() const {
    return slotKeyed(readStoredValue<SlotMap<SetNotesMeasurements>>(setNotesMeasurementsURL_));
}

std::expected<void, std::string> OrvoStorage::saveSetNotesMeasurements(
    const SlotMap<SetNotesMeasurements>& measurements) {
    return writeStoredValue(measurements, setNotesMeasurementsURL_);
}

// Applies `change` to what the file holds and returns the resulting map. With {1: "A"} on disk and
// a change that adds slot 2, success returns both slots and a failed write returns {1: "A"} again.
// No error text is returned, so the map is the caller's only sign of the outcome.
template <typename Value>
SlotMap<Value> OrvoStorage::updateSlotKeyed(const std::filesystem::path& target,
                                            const SlotMapChange<Value>& change) {
    requireMainThread();
    // Read once and used twice: decoded here and handed to writeEncoded as the former bytes, so
    // both rest on the same content.
    const auto existing = platform::readWholeFile(target);
    auto map = slotKeyed(existing ? decodeStored<SlotMap<Value>>(*existing) : std::nullopt);
    // Serves the comparison below and is the result of a failed write, so it must be copied before
    // `change` runs.
    const auto stored = map;
    change(map);
    // Nothing to store: a missing file is not created, a damaged one is left for a real edit.
    if (map == stored) {
        return map;
    }
    if (!writeEncoded(
            encode(map), target,
            [](std::string_view bytes) { return decodeStored<SlotMap<Value>>(bytes).has_value(); },
            existing)) {
        return stored;
    }
    return map;
}

SlotMap<std::string> OrvoStorage::updateSetNames(const SlotMapChange<std::string>& change) {
    return updateSlotKeyed(setNamesURL_, change);
}

SlotMap<std::string> OrvoStorage::updateSetNotes(const SlotMapChange<std::string>& change) {
    return updateSlotKeyed(setNotesURL_, change);
}

SlotMap<SetNotesMeasurements> OrvoStorage::updateSetNotesMeasurements(
    const SlotMapChange<SetNotesMeasurements>& change) {
    return updateSlotKeyed(setNotesMeasurementsURL_, change);
}

SlotMap<CameraAssignment> OrvoStorage::loadCameraAssignments() const {
    return slotKeyed(readStoredValue<SlotMap<CameraAssignment>>(assignmentsURL_));
}

std::expected<void, std::string> OrvoStorage::saveCameraAssignments(
    const SlotMap<CameraAssignment>& assignments) {
    return writeStoredValue(assignments, assignmentsURL_);
}

SlotMap<CaptureOneSessionAssignment> OrvoStorage::loadSessionAssignments() const {
    return slotKeyed(readStoredValue<SlotMap<CaptureOneSessionAssignment>>(sessionAssignmentsURL_));
}

std::expected<void, std::string> OrvoStorage::saveSessionAssignments(
    const SlotMap<CaptureOneSessionAssignment>& assignments) {
    return writeStoredValue(assignments, sessionAssignmentsURL_);
}

std::expected<void, std::string> OrvoStorage::writeFolderConfig(const FolderConfig& config) {
    return writeStoredValue(config, folderConfigURL_);
}

std::expected<void, std::string> OrvoStorage::writeSavedPresets(
    const std::map<std::string, SavedPreset>& presets) {
    return writeStoredValue(presets, presetsURL_);
}

// Each step runs only if the one before it succeeded. A refused admission is returned as it came,
// while later failures pass through recordWriteFailure.
std::expected<void, std::string> OrvoStorage::saveNamedCameraSettingsPresets(
    const std::vector<OrvoHelperCameraSettingsPreset>& presets) {
    requireMainThread();
    const auto target = namedCameraSettingsURL();
    if (auto admitted = admitChange(target); !admitted) {
        return admitted;
    }
    if (auto created = detail::createFolder(target.parent_path()); !created) {
        return recordWriteFailure(target, created.error());
    }
    const auto encoded = encode(presets);
    if (!encoded) {
        return recordWriteFailure(target, encoded.error());
    }
    const auto isReadable = [](std::string_view bytes) {
        return decodeStored<std::vector<OrvoHelperCameraSettingsPreset>>(bytes).has_value();
    };
    if (auto written = replaceFile(target, *encoded, platform::readWholeFile(target), isReadable);
        !written) {
        return recordWriteFailure(target, written.error());
    }
    // Posted last, so that a listener that reloads the presets finds the new ones.
    post(sharedSessionStateDidChangeNotification, target);
    return {};
}

// A missing file is an empty list, but one that cannot be read or decoded is an error, so damage
// is not mistaken for having no presets.
std::expected<std::vector<OrvoHelperCameraSettingsPreset>, std::string>
OrvoStorage::loadNamedCameraSettingsPresets() const {
    requireMainThread();
    const auto source = namedCameraSettingsURL();
    std::error_code error;
    // When the existence test itself fails, the file is not assumed missing: the read below
    // decides.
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
