#pragma once

#include <expected>
#include <functional>
#include <optional>
#include <string>

#include "model/OrvoSettings.h"
#include "workspace/DockViewModelRole.h"
#include "workspace/SettingsAccess.h"

namespace lumora {

class OrvoStorage;
class WorkspaceContext;

struct SettingsState {
    OrvoSettings orvoSettings;
};

// The strip's settings record and its file. Both strips and the mobile helper write the same
// settings file, so a write merges the other workspace's entries from the file unless it is
// meant to replace them, and of the values outside those entries (theme, language, edge,
// panels, options...) writes only the ones this strip changed since it last wrote the file or
// took it in: the file keeps what another writer changed meanwhile.
class SettingsController {
public:
    // Reads the stored record; nothing is published or written yet. `role` is the strip's
    // live role, which changes when the second strip becomes the primary one;
    // `selectedSetSlot` is the Set the primary strip writes as the record's selected one.
    SettingsController(const WorkspaceContext& context, OrvoStorage& storage,
                       const DockViewModelRole& role, std::function<int()> selectedSetSlot);

    const SettingsState& state() const { return state_; }
    // How the other features read and change the record.
    SettingsAccess access();

    // The record as restored at construction, before anything is shown.
    void restore(OrvoSettings settings);
    // Published at once; nothing is stored.
    void modifySettings(const std::function<void(OrvoSettings&)>& change);
    // Published and written to the settings file; when the write fails the change is undone,
    // so the strip never shows a value the file does not hold.
    std::expected<void, std::string> changeAndStore(
        const std::function<void(OrvoSettings&)>& change);
    // Writes the record; the outcome is the write's, and a failure leaves the record as it is
    // for the caller to put back (see revert).
    std::expected<void, std::string> persistSettings(bool replaceWorkspaceEntries = false,
                                                     bool writeWhole = false,
                                                     std::optional<int> workspace = std::nullopt);
    // Puts the record back as it was before an operation whose write failed.
    void revert(const OrvoSettings& before);
    // Both workspaces' Set lists made valid (storage slots of 1...100, none listed twice, at
    // most ten each, never empty) with valid selections, and the whole record written.
    void normalizeRestoredWorkspace();
    // The stored record, if it reads; `undecodable` tells a file that exists but does not
    // decode from a missing one.
    std::optional<OrvoSettings> readStoredSettings(bool* undecodable = nullptr) const;
    // Takes what the other strip and the mobile helper share through the file: the session
    // mode, the Set lists, numbers and selections, the Locks, and the preferences both strips
    // show alike (theme, language, label style, reference scope, refresh cadence, camera slot
    // mode, Watch mode, album links, last capture-mode options). A value this strip changed and
    // has not written yet stays. Never writes. False, and nothing changed, when the file does
    // not decode.
    bool takeSharedSessionState();
    // Takes the stored mobile helper access switch.
    void takeHelperAccess();
    // Takes the stored window behaviour and dock edge, which each strip's window applies on its
    // own notice; a missing or unreadable file gives the defaults. Never writes.
    void takeStoredWindowSettings();

private:
    int workspaceNumber() const { return lumora::workspaceNumber(role_); }
    // The record to write: this strip's values where it changed them, the file's elsewhere.
    void keepOtherWritersValues(OrvoSettings& copy,
                                const std::optional<OrvoSettings>& stored) const;
    // Writes the copy; on success the strip's values count as written.
    std::expected<void, std::string> write(const OrvoSettings& copy);

    const WorkspaceContext& context_;
    OrvoStorage& storage_;
    const DockViewModelRole& role_;
    std::function<int()> selectedSetSlot_;
    SettingsState state_;
    // The record as this strip last wrote it or took it from the file. Of the values outside
    // the per-workspace entries, one that differs from it in the state is this strip's own
    // change, not yet written.
    OrvoSettings agreed_;
};

}  // namespace lumora
