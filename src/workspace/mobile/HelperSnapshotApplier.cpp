#include "workspace/mobile/HelperSnapshotApplier.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "mobile/apply/HelperSnapshotConversions.h"
#include "model/TrimmedText.h"
#include "storage/OrvoStorage.h"
#include "workspace/capturemodes/CaptureModesController.h"
#include "workspace/folders/SessionFoldersController.h"
#include "workspace/lighttable/LightTableController.h"
#include "workspace/sets/SetTextsController.h"
#include "workspace/sets/SetsController.h"
#include "workspace/settings/SettingsController.h"

namespace lumora {

namespace {

bool helperSnapshotTextIsBlank(const std::string& text) {
    return !trimmedNonEmpty(text).has_value();
}

// Collects a sent Set text (or measurements) as an edit when storing it would change what the
// strip showed: a blank one drops the shown entry, another replaces it as sent.
template <typename Value>
void helperSnapshotKeepEdit(SlotMap<Value>& edits, const SlotMap<Value>& shown, int slot,
                            const Value& sent, bool blank) {
    const auto found = shown.find(slot);
    const bool unchanged =
        blank ? found == shown.end() : found != shown.end() && found->second == sent;
    if (unchanged) {
        edits.erase(slot);
    } else {
        edits[slot] = sent;
    }
}

}  // namespace

HelperSnapshotApplier::HelperSnapshotApplier(HelperSnapshotTargets targets,
                                             const DockViewModelRole& role,
                                             std::function<void()> reloadSelectedSetStores)
    : targets_(targets),
      role_(role),
      reloadSelectedSetStores_(std::move(reloadSelectedSetStores)) {}

void HelperSnapshotApplier::applyHelperSnapshot(const OrvoHelperSnapshot& snapshot,
                                                const HelperShownEdits* shown) {
    auto& settings = targets_.settings;
    auto& sets = targets_.sets;
    auto& storage = targets_.storage;
    const auto setSlots = sets.allSetSlots();
    const auto isSet = [&setSlots](std::int64_t slot) {
        return std::ranges::find(setSlots, slot) != setSlots.end();
    };
    const int ownWorkspace = workspaceNumber(role_);

    // The target Set and its workspace.
    const int target = isSet(snapshot.selectedSetID) ? static_cast<int>(snapshot.selectedSetID)
                                                     : sets.selectedSetSlot();
    const int workspace = sets.workspaceSlot(target).value_or(ownWorkspace);

    // The selection. A Set chosen here brings its own stored state along before anything below
    // writes into it, as a selection in the strip does: otherwise the previous Set's saved
    // camera settings, adjustments and light table would stand for it, and the next edit on
    // the Mac would land in its files. The other strip takes its change from the settings file.
    const int selectedBefore = sets.selectedSetSlot();
    settings.modifySettings([&](OrvoSettings& record) {
        record.selectedSetSlotBySession[workspace] = target;
        if (workspace == ownWorkspace) {
            record.selectedSetSlot = target;
        }
    });
    if (workspace == ownWorkspace && sets.selectedSetSlot() != selectedBefore &&
        reloadSelectedSetStores_) {
        reloadSelectedSetStores_();
    }

    // Names, notes and measurements, stored before the steps below. The app sends every Set's
    // texts as this strip showed them; only those it changed are its edit and are stored, so a
    // newer text on disk (the other strip's, not yet taken in here) stays.
    auto& texts = targets_.setTexts;
    const auto& stripShown = texts.state();
    SlotMap<std::string> names;
    SlotMap<std::string> notes;
    SlotMap<SetNotesMeasurements> measurements;
    // An app that sends no measurement at all leaves every Set's measurements alone.
    const bool sendsMeasurements = std::ranges::any_of(snapshot.sets, [](const auto& entry) {
        return entry.cameraHeight.has_value() || entry.distanceToSubject.has_value();
    });
    for (const auto& entry : snapshot.sets) {
        if (!isSet(entry.slot)) {
            continue;
        }
        // A value the device returns as it was shown is not its edit, even when this strip has
        // not yet taken in what the other strip wrote since.
        const auto slot = static_cast<int>(entry.slot);
        if (!shown || shown->editedName(entry)) {
            helperSnapshotKeepEdit(names, stripShown.setNames, slot, entry.name,
                                   helperSnapshotTextIsBlank(entry.name));
        }
        if (!shown || shown->editedNotes(entry)) {
            helperSnapshotKeepEdit(notes, stripShown.setNotes, slot, entry.notes,
                                   helperSnapshotTextIsBlank(entry.notes));
        }
        if (sendsMeasurements && (!shown || shown->editedMeasurements(entry))) {
            SetNotesMeasurements sent{.cameraHeight = entry.cameraHeight.value_or(""),
                                      .distanceToSubject = entry.distanceToSubject.value_or("")};
            const bool blank = helperSnapshotTextIsBlank(sent.cameraHeight) &&
                               helperSnapshotTextIsBlank(sent.distanceToSubject);
            helperSnapshotKeepEdit(measurements, stripShown.setNotesMeasurements, slot, sent,
                                   blank);
        }
    }
    if (!names.empty()) {
        texts.storeNames(names);
    }
    if (!notes.empty()) {
        texts.storeNotes(notes);
    }
    if (!measurements.empty()) {
        texts.storeMeasurements(measurements);
    }

    // The theme; the Capture One theme is stored as orange, as the settings file reads it.
    if (auto theme = fromRawValue(ThemeColor{}, snapshot.themeColor);
        theme && (!shown || shown->editedTheme(snapshot))) {
        settings.modifySettings([theme = *theme](OrvoSettings& record) {
            record.themeColor = theme == ThemeColor::captureOne ? ThemeColor::orange : theme;
        });
    }

    // The select filter, written only when it changed; no refresh, no status line. The folder
    // choice beside it in the file is not the app's to send back.
    if (snapshot.selectFilter && (!shown || shown->editedSelectFilter(snapshot))) {
        const auto& stripFilter = targets_.folders.state().folderConfig.selectFilter;
        auto filter = helperSelectFilter(*snapshot.selectFilter, stripFilter.scope);
        if (filter != stripFilter) {
            targets_.folders.replaceSelectFilter(std::move(filter));
        }
    }

    // The capture-mode options belong to the strip that shows the Set.
    if (workspace == ownWorkspace) {
        auto& modes = targets_.captureModes;
        modes.setExposureBracketOptions(exposureBracketOptions(snapshot.exposureBracketSettings));
        modes.setFocusBracketOptions(focusBracketOptions(snapshot.focusBracketSettings));
        modes.syncFocusCounterToken();
        modes.setPlateCaptureOptions(plateCaptureOptions(snapshot.plateSettings));
    }

    // The target Set's light table, when the app sent rows.
    if (!snapshot.lightGroups.empty() && (!shown || shown->editedLightTable(snapshot))) {
        auto& lightTable = targets_.lightTable;
        const auto columns = snapshot.lightSettingsEnabledColumns
                                 ? lightSettingsColumns(*snapshot.lightSettingsEnabledColumns)
                                 : lightTable.state().lightSettingsTable.enabledColumns;
        std::vector<OrvoLightGroupSettings> groups;
        groups.reserve(snapshot.lightGroups.size());
        for (const auto& group : snapshot.lightGroups) {
            groups.push_back(lightGroupSettings(group));
        }
        // The store keeps at most 26 rows and fits them to the count.
        const int count = static_cast<int>(std::min<std::size_t>(groups.size(), maxLightGroups));
        storage.saveLightSettingsTable(count, groups, columns, target);
        if (workspace == ownWorkspace && sets.selectedSetSlot() == target) {
            lightTable.reloadLightSettingsTable();
        }
    }

    // Written for the target's workspace, so that a selection made in the other workspace
    // reaches the strip that shows it.
    settings.persistSettings(false, false, workspace);
}

}  // namespace lumora
