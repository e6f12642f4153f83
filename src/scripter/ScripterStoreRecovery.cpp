#include <algorithm>
#include <charconv>
#include <map>
#include <optional>
#include <tuple>

#include "platform/Log.h"
#include "scripter/ScripterStore.h"

namespace lumora {

namespace {

// What a hidden folder of the Scripter folder is, read from its name: the staging folder or
// the backup of a slot assignment (".slot-N-", with the slot), a preset save (".preset-") or a
// preset restore (".restore-"), and the UUID that pairs a backup with its staging folder.
struct ScripterRecoveryFolder {
    enum class Kind { slot, preset, restore };

    Kind kind = Kind::slot;
    bool isBackup = false;
    std::string uuid;
    // The slot of an assignment's folder; -1 for anything else.
    int slotIndex = -1;
    std::filesystem::path path;

    auto pairKey() const { return std::tuple(kind, slotIndex, uuid); }
};

std::optional<ScripterRecoveryFolder> scripterRecoveryFolder(const std::filesystem::path& path) {
    const auto name = path.filename().string();
    ScripterRecoveryFolder folder{.path = path};
    std::string_view rest = name;
    if (rest.starts_with(".slot-")) {
        rest.remove_prefix(6);
        int number = 0;
        const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), number);
        const auto digits = static_cast<std::size_t>(end - rest.data());
        if (error != std::errc{} || digits >= rest.size() || rest[digits] != '-') {
            // Not of a form this store makes, but of its kind all the same: swept.
            folder.uuid = std::string(rest);
            return folder;
        }
        rest.remove_prefix(digits + 1);
        folder.slotIndex = number >= 1 && number <= ScripterStore::slotCount ? number - 1 : -1;
    } else if (rest.starts_with(".preset-")) {
        folder.kind = ScripterRecoveryFolder::Kind::preset;
        rest.remove_prefix(8);
    } else if (rest.starts_with(".restore-")) {
        folder.kind = ScripterRecoveryFolder::Kind::restore;
        rest.remove_prefix(9);
    } else {
        return std::nullopt;
    }
    if (rest.starts_with("backup-")) {
        folder.isBackup = true;
        rest.remove_prefix(7);
    }
    folder.uuid = std::string(rest);
    return folder;
}

std::string scripterRecoverySlotName(int index) {
    return "Slot " + std::to_string(index + 1);
}

// The one item a preset save's backup holds: the replaced preset under its own name, which
// may begin with a dot. None when the crash came before it was moved there.
std::optional<std::filesystem::path> scripterRecoveryReplacedPreset(
    const std::filesystem::path& backup) {
    std::error_code error;
    std::filesystem::directory_iterator entry(backup, error);
    if (error || entry == std::filesystem::directory_iterator()) {
        return std::nullopt;
    }
    return entry->path();
}

std::optional<std::filesystem::file_time_type> scripterRecoveryWriteTime(
    const std::filesystem::path& item) {
    std::error_code error;
    const auto time = std::filesystem::last_write_time(item, error);
    if (error) {
        return std::nullopt;
    }
    return time;
}

}  // namespace

// Every replacement builds its new content in a staging folder first and makes its backup
// only once that folder is complete; the staging folder is gone once it was moved in. So a
// staging folder found beside its backup is whole and its switch was cut short: the start
// finishes it, and every slot and preset holds either its old content or its new one. A
// staging folder without its backup may be incomplete and is dropped; the content in place is
// the old one then. Nothing else works in the folder meanwhile: one store serves the process,
// it is made before anything asks for a slot, and a second start of the application hands over
// to the first before it makes one.
void ScripterStore::recoverInterruptedReplacements() {
    std::vector<ScripterRecoveryFolder> found;
    std::error_code listError;
    for (std::filesystem::directory_iterator entry(folder_, listError), end;
         !listError && entry != end; entry.increment(listError)) {
        if (auto folder = scripterRecoveryFolder(entry->path())) {
            found.push_back(std::move(*folder));
        }
    }
    if (found.empty()) {
        return;
    }
    std::map<decltype(found.front().pairKey()), std::filesystem::path> stagings;
    for (const auto& folder : found) {
        if (!folder.isBackup) {
            stagings.emplace(folder.pairKey(), folder.path);
        }
    }

    std::optional<std::string> failure;
    const auto move = [&](const std::filesystem::path& from, const std::filesystem::path& to) {
        auto moved = files_.moveItem(from, to);
        if (!moved && !failure) {
            failure = moved.error();
        }
        return moved.has_value();
    };
    const auto exists = [](const std::filesystem::path& item) {
        return ScripterFileManager::itemExists(item);
    };

    for (const auto& backup : found) {
        const auto staging = stagings.find(backup.pairKey());
        if (!backup.isBackup || staging == stagings.end()) {
            continue;
        }
        switch (backup.kind) {
            case ScripterRecoveryFolder::Kind::slot:
                if (backup.slotIndex >= 0 && !exists(slotFolder(backup.slotIndex))) {
                    move(staging->second, slotFolder(backup.slotIndex));
                }
                break;
            case ScripterRecoveryFolder::Kind::restore:
                for (int index = 0; index < slotCount; ++index) {
                    const auto staged = staging->second / scripterRecoverySlotName(index);
                    if (!exists(staged)) {
                        continue;
                    }
                    const auto slot = slotFolder(index);
                    if (exists(slot) &&
                        !move(slot, backup.path / scripterRecoverySlotName(index))) {
                        continue;
                    }
                    move(staged, slot);
                }
                break;
            case ScripterRecoveryFolder::Kind::preset:
                if (const auto replaced = scripterRecoveryReplacedPreset(backup.path)) {
                    const auto target = folder_ / "Presets" / replaced->filename();
                    if (!exists(target)) {
                        (void)files_.createFolder(target.parent_path());
                        move(staging->second, target);
                    }
                }
                break;
        }
    }

    // A slot still without a folder takes back the newest folder set aside for it: left by a
    // replacement of an earlier release, which had no pairs, or by a switch whose own undoing
    // failed.
    for (int index = 0; index < slotCount; ++index) {
        const auto slot = slotFolder(index);
        if (exists(slot)) {
            continue;
        }
        std::optional<std::filesystem::path> newest;
        std::optional<std::filesystem::file_time_type> newestTime;
        for (const auto& backup : found) {
            if (!backup.isBackup) {
                continue;
            }
            std::filesystem::path candidate;
            if (backup.kind == ScripterRecoveryFolder::Kind::slot && backup.slotIndex == index) {
                candidate = backup.path;
            } else if (backup.kind == ScripterRecoveryFolder::Kind::restore) {
                candidate = backup.path / scripterRecoverySlotName(index);
            } else {
                continue;
            }
            if (!exists(candidate)) {
                continue;
            }
            const auto time = scripterRecoveryWriteTime(candidate);
            if (!newest || (time && (!newestTime || *time > *newestTime))) {
                newest = candidate;
                newestTime = time;
            }
        }
        if (newest) {
            move(*newest, slot);
        }
    }

    if (failure) {
        // Nothing is removed while something could not be put back: the next start tries again,
        // and until then no default script may take a slot that is owed its own folder.
        log::line("Lumora could not recover a Scripter change cut short: " + *failure);
        for (int index = 0; index < slotCount; ++index) {
            const bool owed = std::ranges::any_of(found, [&](const ScripterRecoveryFolder& left) {
                return left.kind == ScripterRecoveryFolder::Kind::slot
                           ? left.slotIndex == index
                           : left.kind == ScripterRecoveryFolder::Kind::restore &&
                                 exists(left.path / scripterRecoverySlotName(index));
            });
            if (owed && !exists(slotFolder(index))) {
                heldSlots_.insert(index);
            }
        }
        return;
    }
    for (const auto& folder : found) {
        // One that cannot be removed is tried again at the next start.
        (void)files_.removeItem(folder.path);
    }
}

}  // namespace lumora
