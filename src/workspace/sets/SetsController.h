#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "model/OrvoSettings.h"
#include "workspace/DockViewModelRole.h"

namespace lumora {

class OrvoStorage;
class SetTextsController;
class SettingsController;
class WorkspaceContext;

// What the Sets need of the features that hang off a Set; the strip wires them.
struct SetsHooks {
    // Whether the Lock holds camera settings saved for the Set in the current session.
    std::function<bool(int setSlot)> hasSavedCameraSettings;
    // Whether the Lock holds camera settings saved for the Set in any session.
    std::function<bool(int setSlot)> hasSavedCameraSettingsInAnySession;
    // Drops (and stores) the camera settings the Lock saved for the Set.
    std::function<void(int setSlot)> forgetSavedCameraSettings;
    // The selected Set's stores (saved camera settings, light table, adjust state) reread.
    std::function<void()> reloadSelectedSetStores;
    // A freed slot's reference libraries and contact-sheet board emptied, so that a Set given
    // the slot later starts without the old Set's files.
    std::function<void(int setSlot)> removeSetLibraryCollections;
    std::function<void()> refreshActiveCameraForSelectedSet;
    // What follows a Set chosen in the strip besides its stores: the session folders.
    std::function<void()> onSetSelected;
    std::function<void(int setSlot)> requestSetRecall;
};

// The numbered Sets of both workspaces: their lists, display numbers and selections, kept in
// the settings record; adding, removing and selecting them; handing out storage slots.
class SetsController {
public:
    SetsController(const WorkspaceContext& context, OrvoStorage& storage,
                   SettingsController& settings, SetTextsController& setTexts,
                   const DockViewModelRole& role, SetsHooks hooks);

    // This workspace's Sets in display order.
    std::vector<int> setSlots() const;
    int selectedSetSlot() const;
    int selectedSetSlot(int workspace) const;
    // The workspace whose list holds the Set.
    std::optional<int> workspaceSlot(int setSlot) const;
    // The workspace whose list holds the selected Set; this window's own when none does.
    int selectedSetWorkspace() const;
    // Both workspaces' Sets in Vura Zezarud, this workspace's otherwise.
    std::vector<int> allSetSlots() const;
    int displayNumber(int setSlot) const;
    std::string setSlotLabel(int setSlot) const;
    bool hasSavedCameraSettings(int setSlot) const;
    // Whether removing the Set would delete something the user saved for it: camera settings
    // of any session, notes or measurements, a light table other than the default, or
    // adjustments. A Set without any of these can go without asking.
    bool hasSavedSetInformation(int setSlot) const;

    std::optional<int> addSet(int workspace, std::optional<int> referenceSlot = std::nullopt);
    std::optional<int> removeSet(int slot, int workspace);
    void removeLastSet();
    void selectSet(int slot);
    // A storage slot no workspace lists, other than the ones already reserved by the caller;
    // its per-Set data is cleared, since a slot handed out as new must start empty.
    int takeNextSetStorageSlot(const std::set<int>& reserved = {});

    // The stored record with valid Set lists for both workspaces and the role's selection
    // (the preferred Set when its list holds it).
    static OrvoSettings normalizedSetSettings(OrvoSettings settings, DockViewModelRole role,
                                              std::optional<int> preferredSetSlot);

private:
    int workspaceNumber() const { return lumora::workspaceNumber(role_); }
    const OrvoSettings& record() const;
    void clearSetStorageSlot(int slot);

    const WorkspaceContext& context_;
    OrvoStorage& storage_;
    SettingsController& settings_;
    SetTextsController& setTexts_;
    const DockViewModelRole& role_;
    SetsHooks hooks_;
};

// The smallest slot of 1...100 not in the set; 100 when all are used.
int firstUnusedSetSlot(const std::set<int>& used);
// Appends the slot when it is in 1...100, not listed yet and the list has room for it.
void appendSetSlotIfRoom(int slot, std::vector<int>& list);

}  // namespace lumora
