/*
 * Puts the bundled scripts on disk when the store is constructed. The support script is written
 * when the installed bytes differ from the resource; a default script goes through
 * replaceSlotFolder into the first free slot, and setScriptURL then publishes it. Trouble with the
 * support script is logged or shown, whereas a default script that cannot be read or installed is
 * passed over.
 */
#include <set>

#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "scripter/ScripterStore.h"
#include "text/Text.h"

namespace lumora {

void ScripterStore::installSupportFiles() {
    const auto support = folder_ / "Support";
    (void)files_.createFolder(support);
    // Nothing else writes there, and nothing writes there yet: a temporary file of the helper
    // found now was left by a write that a crash cut short.
    platform::removeInterruptedWrites(
        support, [](std::string_view target) { return target == scripterSupportScriptName; });
    // There are two layers: an empty optional means there is nothing to install, an error inside
    // it means that reading the resource failed.
    const auto resource = resources_ ? resources_(scripterSupportScriptName) : std::nullopt;
    if (!resource) {
        return;
    }
    if (!*resource) {
        // What is installed stays: a helper that is there keeps Auto Export working.
        log::line("Lumora could not read its Scripter support script: " + resource->error());
        return;
    }
    const auto installedPath = supportScriptURL();
    if (platform::readWholeFile(installedPath) == **resource) {
        return;
    }
    if (auto written = files_.writeFile(installedPath, **resource); !written) {
        presentError("Scripter Support Wasn't Updated", written.error());
    }
}

std::filesystem::path ScripterStore::supportScriptURL() const {
    return folder_ / "Support" / std::string(scripterSupportScriptName);
}

void ScripterStore::installDefaultScripts() {
    std::set<std::string> taken;
    std::vector<int> freeSlots;
    for (const auto& slot : slots_) {
        if (slot.scriptURL) {
            taken.insert(text::lowercased(slot.scriptURL->filename().string()));
        } else if (!heldSlots_.contains(slot.id)) {
            // Collected in slot order: with indexes 0 and 2 assigned and none held, the list is 1,
            // 3, 4, 5.
            freeSlots.push_back(slot.id);
        }
    }
    for (const auto name : scripterDefaultScriptNames) {
        const auto key = text::lowercased(name);
        // Names are compared in lower case, so a script that a slot already holds under another
        // casing is not installed a second time.
        if (taken.contains(key) || freeSlots.empty() || !resources_) {
            continue;
        }
        const auto resource = resources_(name);
        if (!resource || !*resource) {
            continue;
        }
        const auto& bytes = **resource;
        auto installed = replaceSlotFolder(
            freeSlots.front(),
            [&](const std::filesystem::path& staging)
                -> std::expected<std::filesystem::path, std::string> {
                const std::filesystem::path file(std::string{name});
                if (auto written = files_.writeFile(staging / file, bytes); !written) {
                    return std::unexpected(written.error());
                }
                return file;
            });
        if (!installed) {
            continue;
        }
        setScriptURL(freeSlots.front(), *installed);
        taken.insert(key);
        // A slot is used up only by a successful install; after a failure the next name tries the
        // same slot.
        freeSlots.erase(freeSlots.begin());
    }
}

}  // namespace lumora
