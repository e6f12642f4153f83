/*
 * Saves all slots as a named preset and puts a preset back into the slots. Both directions first
 * copy whole folders into a hidden staging folder and move existing content only once all copies
 * have succeeded. What gets replaced waits in a backup folder, from which a failed step tries to
 * return it. savePreset and loadPreset wrap writePreset and restorePreset: they present the error,
 * or refresh the published state.
 */
#include <algorithm>

#include "scripter/ScripterStore.h"
#include "text/Text.h"
#include "text/Utf8.h"

namespace lumora {

namespace {

std::string scripterPresetsSlotName(int number) {
    // Must yield the same names as slotFolder, because restorePreset and writePreset match the
    // folders of slots and presets by them.
    return "Slot " + std::to_string(number);
}

// A name a folder can take as one path component: never a separator or a link upwards.
bool scripterPresetsIsFolderName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

}  // namespace

std::vector<ScripterPreset> ScripterStore::loadPresets() const {
    std::vector<ScripterPreset> presets;
    for (const auto& entry : ScripterFileManager::visibleEntries(folder_ / "Presets")) {
        std::error_code error;
        // An entry that cannot be examined is left out instead of throwing, and so is a plain
        // file.
        if (std::filesystem::is_directory(entry, error) && !error) {
            presets.push_back(ScripterPreset{entry.filename().string()});
        }
    }
    // Case does not count: "Day" and "day" compare as equal, and the stable sort keeps them in the
    // order they were listed.
    std::stable_sort(presets.begin(), presets.end(), [](const auto& a, const auto& b) {
        return text::compareLocalized(text::lowercased(a.name), text::lowercased(b.name)) < 0;
    });
    return presets;
}

std::expected<std::string, ScripterError> ScripterStore::validatedPresetName(
    std::string_view typed) {
    // Trimming comes first, so that white space at the ends is dropped before control characters
    // are replaced. For example, " Day/Night: A " becomes "Day-Night- A".
    auto units = text::utf16(text::trimmedWhiteSpace(typed));
    for (auto& unit : units) {
        // Control characters, "/" and ":" are all single units, never halves of a pair.
        if (unit == u'/' || unit == u':' || unit < 0x20 || (unit >= 0x7F && unit <= 0x9F)) {
            unit = u'-';
        }
    }
    auto name = text::trimmedWhiteSpace(text::utf8(units));
    // "." and ".." point to existing folders instead of naming a new one. A name made only of
    // separators passes, since "//" has become "--" by now.
    if (name.empty() || name == "." || name == "..") {
        return std::unexpected(ScripterError{ScripterError::scripterDomain,
                                             ScripterError::invalidPresetName,
                                             "Enter a name for this preset."});
    }
    return name;
}

void ScripterStore::savePreset(std::string_view typed) {
    if (auto written = writePreset(typed); !written) {
        presentError("Preset Wasn't Saved", written.error().localizedDescription);
        return;
    }
    presets_ = loadPresets();
    changes_.notifyChanged();
}

std::expected<void, ScripterError> ScripterStore::writePreset(std::string_view typed) {
    auto name = validatedPresetName(typed);
    if (!name) {
        return std::unexpected(name.error());
    }
    const auto presetsFolder = folder_ / "Presets";
    if (auto created = files_.createFolder(presetsFolder); !created) {
        return std::unexpected(ScripterError::files(created.error()));
    }
    const auto work = workFolders(".preset-");
    if (auto created = files_.createFolder(work.staging); !created) {
        return std::unexpected(ScripterError::files(created.error()));
    }
    const auto failStaged = [&](std::string error) {
        (void)files_.removeItem(work.staging);
        return std::unexpected(ScripterError::files(std::move(error)));
    };
    for (int index = 0; index < slotCount; ++index) {
        const auto copy = work.staging / scripterPresetsSlotName(index + 1);
        const auto slot = slotFolder(index);
        // The copy is made from the disk, not from slots_. An empty slot becomes an empty folder,
        // so loading the preset later empties that slot too.
        auto step = ScripterFileManager::itemExists(slot) ? files_.copyItem(slot, copy)
                                                          : files_.createFolder(copy);
        if (!step) {
            return failStaged(step.error());
        }
    }
    const auto target = presetsFolder / *name;
    // The replaced preset goes into the backup folder under its own name: a start that finds
    // it there knows which preset a crash left without its folder.
    const auto replaced = work.backup / *name;
    // Saving under an existing name replaces that preset. For a new name no backup is made, and
    // the one move of the staging folder completes the save.
    const bool hadTarget = ScripterFileManager::itemExists(target);
    if (hadTarget) {
        if (auto created = files_.createFolder(work.backup); !created) {
            return failStaged(created.error());
        }
        if (auto moved = files_.moveItem(target, replaced); !moved) {
            (void)files_.removeItem(work.backup);
            return failStaged(moved.error());
        }
    }
    if (auto moved = files_.moveItem(work.staging, target); !moved) {
        // The conditions run from left to right: the old preset is moved back only if there was
        // one and its place is free, and the early return is taken only when that move fails as
        // well. In the other cases both hidden folders are removed.
        if (hadTarget && !ScripterFileManager::itemExists(target) &&
            !files_.moveItem(replaced, target)) {
            // Neither the old preset nor the new one is in place: both stay for the next start,
            // which finishes the save.
            return std::unexpected(ScripterError::files(moved.error()));
        }
        (void)files_.removeItem(work.backup);
        return failStaged(moved.error());
    }
    if (hadTarget) {
        (void)files_.removeItem(work.backup);
    }
    return {};
}

void ScripterStore::loadPreset(const std::string& name) {
    if (auto restored = restorePreset(name); !restored) {
        presentError("Preset Wasn't Loaded", restored.error().localizedDescription);
        return;
    }
    const auto loaded = loadSlots();
    // The folders are read again after the restore; if the slots compare equal to the published
    // ones, nobody is notified.
    if (loaded != slots_) {
        slots_ = loaded;
        changes_.notifyChanged();
    }
}

std::expected<void, ScripterError> ScripterStore::restorePreset(const std::string& name) {
    const auto source = folder_ / "Presets" / name;
    // The name is checked before the disk is touched: joining a name such as "/x" would discard
    // the Presets folder, and ".." would lead out of it.
    if (!scripterPresetsIsFolderName(name) || !ScripterFileManager::itemExists(source)) {
        return std::unexpected(ScripterError{ScripterError::scripterDomain,
                                             ScripterError::presetNotFound,
                                             "The saved preset could not be found."});
    }
    if (auto created = files_.createFolder(folder_); !created) {
        return std::unexpected(ScripterError::files(created.error()));
    }
    const auto work = workFolders(".restore-");
    const auto& staging = work.staging;
    const auto& backup = work.backup;
    if (auto created = files_.createFolder(staging); !created) {
        return std::unexpected(ScripterError::files(created.error()));
    }
    const auto removeWorkFolders = [&] {
        (void)files_.removeItem(staging);
        (void)files_.removeItem(backup);
    };
    for (int index = 0; index < slotCount; ++index) {
        const auto slotName = scripterPresetsSlotName(index + 1);
        auto step = ScripterFileManager::itemExists(source / slotName)
                        ? files_.copyItem(source / slotName, staging / slotName)
                        : files_.createFolder(staging / slotName);
        if (!step) {
            removeWorkFolders();
            return std::unexpected(ScripterError::files(step.error()));
        }
    }
    // Made only once the copies are complete: a start that finds the backup beside its staging
    // folder finishes the restore with the staged slots.
    if (auto created = files_.createFolder(backup); !created) {
        removeWorkFolders();
        return std::unexpected(ScripterError::files(created.error()));
    }
    // These two lists record how far the swap has come, so that rollBack undoes only the steps
    // that were completed.
    std::vector<int> moved;
    std::vector<int> installed;
    const auto rollBack = [&](std::string error) {
        // The new folders go first to free the places for the old ones. If installing index 2
        // fails, 0 and 1 are removed here, and then the slots in `moved` return from the backup. A
        // slot that had no folder before ends up without one again.
        for (const int index : installed) {
            (void)files_.removeItem(slotFolder(index));
        }
        bool allBack = true;
        for (const int index : moved) {
            const auto saved = backup / scripterPresetsSlotName(index + 1);
            if (ScripterFileManager::itemExists(saved) &&
                !files_.moveItem(saved, slotFolder(index))) {
                allBack = false;
            }
        }
        (void)files_.removeItem(staging);
        // A slot that could not be moved back is still in the backup: the next start puts it
        // back.
        if (allBack) {
            (void)files_.removeItem(backup);
        }
        return std::unexpected(ScripterError::files(std::move(error)));
    };
    // All old slots are moved out before any new one is moved in. A slot without a folder is not
    // recorded in `moved`, as there is nothing to bring back for it.
    for (int index = 0; index < slotCount; ++index) {
        const auto slot = slotFolder(index);
        if (!ScripterFileManager::itemExists(slot)) {
            continue;
        }
        if (auto step = files_.moveItem(slot, backup / scripterPresetsSlotName(index + 1)); !step) {
            return rollBack(step.error());
        }
        moved.push_back(index);
    }
    for (int index = 0; index < slotCount; ++index) {
        // The copy loop made a staged folder for each slot, so there is something to move for each
        // index; an empty folder leaves its slot without a script.
        if (auto step =
                files_.moveItem(staging / scripterPresetsSlotName(index + 1), slotFolder(index));
            !step) {
            return rollBack(step.error());
        }
        installed.push_back(index);
    }
    removeWorkFolders();
    return {};
}

}  // namespace lumora
