/*
 * Keeps the menus and the Save Style dialog as fields of state.accessibility, which each call
 * reads or moves on. Step by step, openMenuBarItem takes a snapshot of the menus, pressMenuItem
 * deepens the open path or ends it with a command, and closeMenus clears both. chooseMenuCommand
 * takes a whole path without any menu being open. Both ways end in runMenuCommand, which records
 * the command and may request the dialog or apply a style. Menu and dialog delays are not waited
 * for but compared with the uptime whenever something asks what is shown.
 */
#include "sim/accessibility/SimulatedAccessibilityMenus.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>

#include "captureone/accessibility/MenuScripting.h"
#include "captureone/adjust/StyleFiles.h"
#include "sim/SimulatedCaptureOne.h"
#include "sim/adjust/SimulatedStyles.h"
#include "text/Text.h"

namespace lumora::sim {

namespace {

namespace fs = std::filesystem;

const std::vector<std::string>& customStylesPrefix() {
    static const std::vector<std::string> prefix(captureone_names::customStylesMenuPath.begin(),
                                                 captureone_names::customStylesMenuPath.end());
    return prefix;
}

// One submenu per folder, one item per style file (its name without extension); folders
// without styles are left out, as the application leaves them out.
std::vector<SimulatedMenuItem> customStyleItems(const fs::path& folder) {
    std::vector<SimulatedMenuItem> items;
    for (const auto& entry : visibleFolderEntries(folder)) {
        std::error_code statusError;
        if (entry.is_directory(statusError)) {
            // A folder that holds only empty folders drops out too, because the recursion returns
            // no items for it.
            auto nested = customStyleItems(entry.path());
            if (!nested.empty()) {
                items.push_back({entry.path().filename().string(), std::move(nested)});
            }
        } else if (isStyleFile(entry.path())) {
            items.push_back({entry.path().stem().string(), {}});
        }
    }
    return items;
}

const SimulatedMenuItem* findItem(const std::vector<SimulatedMenuItem>& items,
                                  std::string_view title) {
    const auto found = std::ranges::find(items, title, &SimulatedMenuItem::title);
    return found == items.end() ? nullptr : &*found;
}

// The item a path names in the menus, none when it names nothing.
const SimulatedMenuItem* itemAtPath(const std::vector<SimulatedMenuItem>& menuBar,
                                    const std::vector<std::string>& path) {
    // Goes down one level per title: {"Edit", "Undo"} finds Edit in the menu bar, then Undo among
    // its items. An empty path leaves the item null.
    const std::vector<SimulatedMenuItem>* items = &menuBar;
    const SimulatedMenuItem* item = nullptr;
    for (const auto& title : path) {
        if (items == nullptr || (item = findItem(*items, title)) == nullptr) {
            return nullptr;
        }
        items = &item->items;
    }
    return item;
}

// Every command is recorded first, including those with no further effect here, such as "Undo".
void runMenuCommand(SimulatedCaptureOneState& state, const std::vector<std::string>& path) {
    state.accessibility.chosenMenuCommands.push_back(path);
    if (path == saveStyleMenuPath()) {
        if (!state.accessibility.saveStyleDialogNeverAppears) {
            state.accessibility.saveStyleDialogRequested = true;
            state.accessibility.saveStyleDialogRequestedAt = simulatedUptime(state);
            // Cleared so that a name typed for an earlier request does not show up in the new
            // dialog.
            state.accessibility.saveStyleNameText.clear();
        }
        return;
    }
    const auto& prefix = customStylesPrefix();
    // The size test comes first because std::equal reads as many titles from the path as the
    // prefix has. It also demands at least one title below the Custom Styles menu.
    if (path.size() > prefix.size() && std::equal(prefix.begin(), prefix.end(), path.begin())) {
        fs::path file = state.styles.paths.stylesFolder();
        // Only the folders between prefix and style name are appended. With a prefix of three
        // titles and a path of five, index 3 is added and index 4, the style's name, is left for
        // the search below.
        for (std::size_t index = prefix.size(); index + 1 < path.size(); ++index) {
            file /= path[index];
        }
        // The menu shows the name without extension; the file keeps whatever case it has.
        const fs::path folder = file;
        std::error_code error;
        for (fs::directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error)) {
            // A file of another type may share the name, so the type is tested too. If several
            // style files share it, the first in directory order is applied.
            if (it->path().stem().string() == path.back() && isStyleFile(it->path())) {
                applyStyleFile(state, it->path());
                return;
            }
        }
    }
}

}  // namespace

double simulatedUptime(const SimulatedCaptureOneState& state) {
    return state.clock ? state.clock->uptime() : 0;
}

// Kept by hand next to simulatedMenuBar, which spells out the same titles; a change to one has to
// be made in both.
const std::vector<std::string>& simulatedMenuBarTitles() {
    static const std::vector<std::string> titles = {"Capture One", "File", "Edit",
                                                    std::string(adjustmentsMenu), "Window"};
    return titles;
}

// Built anew on each call, so changes in the Styles folder show the next time. Custom Styles sets
// isSubmenu because, with no styles on disk, its empty list would otherwise make it a command.
std::vector<SimulatedMenuItem> simulatedMenuBar(const SimulatedCaptureOneState& state) {
    return {
        {"Capture One", {{"About Capture One", {}}, {"Quit Capture One", {}}}},
        {"File", {{"New Session\u2026", {}}, {"Open\u2026", {}}}},
        {"Edit", {{"Undo", {}}, {"Redo", {}}}},
        {std::string(adjustmentsMenu),
         {
             {"Copy Adjustments", {}},
             {"Apply Adjustments", {}},
             {std::string(stylesMenu),
              {
                  {std::string(saveCustomStyleMenuTitle), {}},
                  {std::string(customStylesMenu),
                   customStyleItems(state.styles.paths.stylesFolder()), true},
              }},
         }},
        {"Window", {{"Minimize", {}}}},
    };
}

const std::vector<SimulatedMenuItem>* shownMenuItems(const SimulatedCaptureOneState& state,
                                                     std::size_t depth) {
    const auto& access = state.accessibility;
    if (depth >= access.openMenuPath.size()) {
        return nullptr;
    }
    // Only the menu opened last can still be on its way.
    if (depth + 1 == access.openMenuPath.size() &&
        simulatedUptime(state) < access.menuOpenedAt + access.menuOpenDelay) {
        // With menuOpenedAt 10 and menuOpenDelay 0.5, the last menu has items from uptime 10.5 on,
        // while the menus above it stay visible.
        return nullptr;
    }
    const std::vector<std::string> path(access.openMenuPath.begin(),
                                        access.openMenuPath.begin() + depth + 1);
    const SimulatedMenuItem* item = itemAtPath(access.menuSnapshot, path);
    // The result points into menuSnapshot, so it must not be used after the menus are closed or
    // opened anew.
    return item == nullptr ? nullptr : &item->items;
}

bool openMenuBarItem(SimulatedCaptureOneState& state, std::string_view title) {
    auto menuBar = simulatedMenuBar(state);
    // Checked before anything is stored, so an unknown title leaves the menus that are open as
    // they were.
    if (findItem(menuBar, title) == nullptr) {
        return false;
    }
    state.accessibility.menuSnapshot = std::move(menuBar);
    state.accessibility.openMenuPath = {std::string(title)};
    state.accessibility.menuOpenedAt = simulatedUptime(state);
    return true;
}

bool pressMenuItem(SimulatedCaptureOneState& state, const std::vector<std::string>& path) {
    auto& access = state.accessibility;
    // The parent titles must match the open path, and the menu holding the item must have
    // appeared. With {A, B} open, {A, B, C} compares A and B and asks for depth 1; {A, D} is
    // allowed as well, at depth 0. The size tests keep the subtraction from wrapping and
    // std::equal within the open path.
    if (path.size() < 2 || path.size() > access.openMenuPath.size() + 1 ||
        !std::equal(path.begin(), path.end() - 1, access.openMenuPath.begin()) ||
        shownMenuItems(state, path.size() - 2) == nullptr) {
        return false;
    }
    const SimulatedMenuItem* item = itemAtPath(access.menuSnapshot, path);
    if (item == nullptr) {
        return false;
    }
    if (item->opensSubmenu()) {
        // Replacing the whole path also closes submenus that were open deeper on another branch.
        access.openMenuPath = path;
        access.menuOpenedAt = simulatedUptime(state);
        return true;
    }
    // The item lies in the snapshot that this clears, so only the path is used from here on.
    closeMenus(state);
    runMenuCommand(state, path);
    return true;
}

void closeMenus(SimulatedCaptureOneState& state) {
    state.accessibility.openMenuPath.clear();
    state.accessibility.menuSnapshot.clear();
}

bool chooseMenuCommand(SimulatedCaptureOneState& state, const std::vector<std::string>& path) {
    const SimulatedMenuItem* item = itemAtPath(simulatedMenuBar(state), path);
    if (path.size() < 2 || item == nullptr || item->opensSubmenu()) {
        return false;
    }
    closeMenus(state);
    runMenuCommand(state, path);
    return true;
}

bool isSaveStyleDialogShown(const SimulatedCaptureOneState& state) {
    const auto& access = state.accessibility;
    // Requested at 20 with a delay of 1.5, the dialog counts as shown from uptime 21.5, provided
    // the application runs.
    return state.running && access.saveStyleDialogRequested &&
           simulatedUptime(state) >=
               access.saveStyleDialogRequestedAt + access.saveStyleDialogDelay;
}

bool confirmSaveStyleDialog(SimulatedCaptureOneState& state) {
    const std::string name = text::trimmedWhiteSpace(state.accessibility.saveStyleNameText);
    if (!isSaveStyleDialogShown(state) || name.empty()) {
        return false;
    }
    // A failed save leaves the dialog open with its text, so it can be confirmed again.
    if (!saveStyleFile(state, name)) {
        return false;
    }
    cancelSaveStyleDialog(state);
    return true;
}

// Also the closing step after a save. Focus is dropped only from keys that start with "saveStyle",
// as those elements go away with the dialog; focus elsewhere is kept.
void cancelSaveStyleDialog(SimulatedCaptureOneState& state) {
    auto& access = state.accessibility;
    access.saveStyleDialogRequested = false;
    access.saveStyleNameText.clear();
    if (access.focusedElementKey && access.focusedElementKey->starts_with("saveStyle")) {
        access.focusedElementKey.reset();
    }
    if (access.focusedWindowKey && access.focusedWindowKey->starts_with("saveStyle")) {
        access.focusedWindowKey.reset();
    }
}

// Nothing calls this by itself when time passes; the user's action happens at the first call after
// it is due.
void letSaveStyleUserAct(SimulatedCaptureOneState& state) {
    auto& access = state.accessibility;
    if (!access.saveStyleUser || !isSaveStyleDialogShown(state)) {
        return;
    }
    const double shownAt = access.saveStyleDialogRequestedAt + access.saveStyleDialogDelay;
    // The user's delay counts from when the dialog appeared, not from the request: requested at
    // 20, shown after 1, with a user delay of 3, they act from 24 on.
    if (simulatedUptime(state) < shownAt + access.saveStyleUser->delay) {
        return;
    }
    // Copied because the reset on the next line destroys the original. Resetting before the save
    // makes them act once, even if the save fails.
    const SimulatedSaveStyleUser user = *access.saveStyleUser;
    access.saveStyleUser.reset();
    if (user.styleName) {
        if (const auto file = saveStyleFile(state, *user.styleName)) {
            const auto modified = user.modified.value_or(
                state.clock ? state.clock->now() : std::chrono::system_clock::now());
            std::error_code error;
            // File times use their own clock, hence the conversion. A failure to set the time is
            // ignored and the saved style stays.
            fs::last_write_time(*file, std::chrono::file_clock::from_sys(modified), error);
        }
    }
    cancelSaveStyleDialog(state);
}

void registerMenuHandlers(ScriptHandlerRegistry& registry) {
    registry.add(std::string(scripts::templates::systemEventsMenuClick),
                 [](SimulatedCaptureOneState& state, const platform::Script& script) {
                     // The time is spent before any test, so refused clicks take as long as
                     // successful ones.
                     if (state.clock) {
                         state.clock->sleepFor(0.32);
                     }
                     if (!state.accessibility.uiScriptingEnabled) {
                         return SimulatedReply::returning("NO_ACCESSIBILITY");
                     }
                     const auto processName = script.textArgument("processName").value_or("");
                     if (!state.running || processName != state.applicationName) {
                         return SimulatedReply::returning("NO_PROCESS");
                     }
                     // Happens before the path is looked up, so a click that ends in MENU_FAILED
                     // still brings the application to the front.
                     state.frontmost = true;
                     const auto path =
                         script.listArgument("menuPath").value_or(std::vector<std::string>{});
                     if (!chooseMenuCommand(state, path)) {
                         return SimulatedReply::returning(
                             "MENU_FAILED:System Events got an error: Can\xE2\x80\x99t get menu "
                             "item.");
                     }
                     return SimulatedReply::returning("OK");
                 });
}

}  // namespace lumora::sim
