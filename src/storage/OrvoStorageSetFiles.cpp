#include <algorithm>

#include "platform/Log.h"
#include "storage/OrvoStorage.h"
#include "storage/OrvoStorageValues.h"
#include "storage/detail/FileErrors.h"
#include "text/Text.h"

namespace lumora {

namespace {

// Set 0 and negative Sets share the files of Set 1.
std::string setFileName(int setSlot) {
    return "set-" + std::to_string(std::max(setSlot, 1)) + ".json";
}

// What a save stores: the count within 1 to 26, the rows fitted to it, every column when none
// is enabled.
OrvoLightSettingsTable storedLightTableForm(int groupCount,
                                            const std::vector<OrvoLightGroupSettings>& groups,
                                            const std::set<LightSettingsField>& enabledColumns) {
    const int clampedCount = std::clamp(groupCount, 1, maxLightGroups);
    OrvoLightSettingsTable table;
    table.groupCount = clampedCount;
    table.groups = OrvoLightSettingsTable::normalizedGroups(groups, clampedCount);
    table.enabledColumns = enabledColumns;
    if (table.enabledColumns.empty()) {
        table.enabledColumns = OrvoLightSettingsTable::allColumns();
    }
    return table;
}

bool fileExists(const std::filesystem::path& file) {
    std::error_code ignored;
    return std::filesystem::exists(std::filesystem::symlink_status(file, ignored));
}

}  // namespace

std::optional<OrvoLightSettingsTable> OrvoStorage::loadLightSettingsTable(int setSlot) const {
    if (auto table = readStoredValue<OrvoLightSettingsTable>(lightSettingsSetURL(setSlot))) {
        return table;
    }
    if (setSlot <= 1) {
        return readStoredValue<OrvoLightSettingsTable>(lightSettingsURL_);
    }
    return std::nullopt;
}

std::expected<void, std::string> OrvoStorage::saveLightSettingsTable(
    int groupCount, const std::vector<OrvoLightGroupSettings>& groups,
    const std::set<LightSettingsField>& enabledColumns, int setSlot) {
    return writeLightSettingsTable(storedLightTableForm(groupCount, groups, enabledColumns),
                                   lightSettingsSetURL(setSlot));
}

std::expected<void, std::string> OrvoStorage::updateLightSettingsTable(
    int setSlot, const LightTableChange& change) {
    requireMainThread();
    const auto target = lightSettingsSetURL(setSlot);
    const auto existing = platform::readWholeFile(target);
    auto stored = existing ? decodeStored<OrvoLightSettingsTable>(*existing) : std::nullopt;
    if (!stored && setSlot <= 1) {
        stored = readStoredValue<OrvoLightSettingsTable>(lightSettingsURL_);
    }
    const auto next = change(std::move(stored));
    if (!next) {
        return {};
    }
    return writeEncoded(
        encode(storedLightTableForm(next->groupCount, next->groups, next->enabledColumns)), target,
        [](std::string_view bytes) {
            return decodeStored<OrvoLightSettingsTable>(bytes).has_value();
        },
        existing);
}

std::filesystem::path OrvoStorage::lightSettingsSetURL(int setSlot) const {
    return lightSettingsDirectoryURL_ / setFileName(setSlot);
}

std::expected<void, std::string> OrvoStorage::writeLightSettingsTable(
    const OrvoLightSettingsTable& table, const std::filesystem::path& target) {
    return writeStoredValue(table, target);
}

CaptureOneAdjustState OrvoStorage::loadCaptureOneAdjustState(int setSlot) {
    const auto setFile = captureOneAdjustSetURL(setSlot);
    auto stored = readStoredValue<CaptureOneAdjustState>(setFile);
    if (!stored && setSlot <= 1) {
        stored = readStoredValue<CaptureOneAdjustState>(captureOneAdjustURL_);
    }
    if (!stored) {
        return CaptureOneAdjustState::empty();
    }
    auto relocated = relocateAdjustAssetPaths(*stored);
    // This is also how a Set 1 state from the older single file reaches its own file.
    // A failed write-back is logged; the relocated state is still the one to use.
    if (relocated != *stored) {
        (void)writeCaptureOneAdjustState(relocated, setFile);
    }
    return relocated;
}

std::expected<void, std::string> OrvoStorage::writeCaptureOneAdjustState(
    const CaptureOneAdjustState& state, const std::filesystem::path& target) {
    return writeStoredValue(state, target);
}

std::filesystem::path OrvoStorage::captureOneAdjustSetURL(int setSlot) const {
    return captureOneAdjustDirectoryURL_ / setFileName(setSlot);
}

CaptureOneAdjustState OrvoStorage::relocateAdjustAssetPaths(CaptureOneAdjustState state) const {
    if (!relocateAdjustAssetPath_) {
        return state;
    }
    const auto relocate = [&](const std::string& path, CaptureOneAdjustTool kind) {
        return relocateAdjustAssetPath_(path, kind);
    };
    for (auto& entry : state.styles.entries) {
        auto& style = entry.value;
        const auto relocatedPath = relocate(style.styleFilePath, CaptureOneAdjustTool::styles);
        if (relocatedPath == style.styleFilePath) {
            continue;
        }
        for (auto* field : {&style.variantID, &style.imagePath, &style.imageName, &style.styleName,
                            &style.sourceStyleFilePath, &style.displayNameOverride}) {
            *field = text::trimmedWhiteSpace(*field);
        }
        style.styleFilePath = text::trimmedWhiteSpace(relocatedPath);
    }
    for (auto& entry : state.guides.entries) {
        entry.value.filePath = relocate(entry.value.filePath, CaptureOneAdjustTool::guides);
    }
    for (auto& entry : state.overlays.entries) {
        entry.value.imagePath = relocate(entry.value.imagePath, CaptureOneAdjustTool::overlays);
        entry.value.filePath = relocate(entry.value.filePath, CaptureOneAdjustTool::overlays);
    }
    return state;
}

void OrvoStorage::clearLightSettingsTables() {
    if (!admitChange(lightSettingsDirectoryURL_)) {
        return;
    }
    resetDirectory(lightSettingsDirectoryURL_, "light settings clear");
    std::error_code ignored;
    std::filesystem::remove(lightSettingsURL_, ignored);
}

void OrvoStorage::clearCaptureOneAdjustStates() {
    if (!admitChange(captureOneAdjustDirectoryURL_)) {
        return;
    }
    resetDirectory(captureOneAdjustDirectoryURL_, "adjust state clear");
    std::error_code ignored;
    std::filesystem::remove(captureOneAdjustURL_, ignored);
}

void OrvoStorage::resetDirectory(const std::filesystem::path& folder, std::string_view operation) {
    requireMainThread();
    const auto fail = [&](const std::string& description) {
        log::line("Lumora " + std::string(operation) + " failed: " + description);
    };
    if (!admitChange(folder)) {
        return;
    }
    if (fileExists(folder)) {
        std::error_code error;
        std::filesystem::remove_all(folder, error);
        if (error) {
            return fail(detail::describeFileError(folder, error));
        }
    }
    if (auto created = detail::createFolder(folder); !created) {
        fail(created.error());
    }
}

void OrvoStorage::removeSetWorkspaceFiles(int setSlot) {
    requireMainThread();
    if (!admitChange(lightSettingsSetURL(setSlot))) {
        return;
    }
    for (const auto& file : {lightSettingsSetURL(setSlot), captureOneAdjustSetURL(setSlot)}) {
        if (!fileExists(file)) {
            continue;
        }
        std::error_code error;
        std::filesystem::remove(file, error);
        if (error) {
            log::line("Lumora set workspace cleanup failed for " + file.filename().string() + ": " +
                      detail::describeFileError(file, error));
        }
    }
}

}  // namespace lumora
