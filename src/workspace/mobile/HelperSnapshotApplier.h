#pragma once

#include <functional>

#include "mobile/wire/OrvoHelperSnapshot.h"
#include "workspace/DockViewModelRole.h"
#include "workspace/mobile/HelperShownEdits.h"

namespace lumora {

class CaptureModesController;
class LightTableController;
class OrvoStorage;
class SessionFoldersController;
class SetTextsController;
class SetsController;
class SettingsController;

// The features an app's edited snapshot is written into.
struct HelperSnapshotTargets {
    SettingsController& settings;
    SetsController& sets;
    SetTextsController& setTexts;
    SessionFoldersController& folders;
    CaptureModesController& captureModes;
    LightTableController& lightTable;
    OrvoStorage& storage;
};

// An app with Control access edits part of the workspace (Set names, notes and measurements,
// the theme, the select filter, the capture-mode options, a Set's light table) and sends its
// copy of the snapshot back; this writes those parts into the strip and its files. Everything
// else in the snapshot is ignored: cameras, the Lock, adjustments, sessions and references
// change only through their own commands. Every bad value is dropped or replaced.
//
// The texts start from their files, which the other strip writes too. When it is known what the
// app was shown, a value it sends back unchanged is left as the files and the strip hold it now.
class HelperSnapshotApplier {
public:
    // `reloadSelectedSetStores` rereads the selected Set's stores (saved camera settings, light
    // table, adjustments) as a selection in the strip does.
    HelperSnapshotApplier(HelperSnapshotTargets targets, const DockViewModelRole& role,
                          std::function<void()> reloadSelectedSetStores);

    // `shown`: what the sending device was last shown; none when that is not known, and every
    // value is taken as sent.
    void applyHelperSnapshot(const OrvoHelperSnapshot& snapshot, const HelperShownEdits* shown);

private:
    HelperSnapshotTargets targets_;
    const DockViewModelRole& role_;
    std::function<void()> reloadSelectedSetStores_;
};

}  // namespace lumora
