#pragma once

#include <string>
#include <variant>

#include "adjust/CaptureOneGuideService.h"
#include "adjust/CaptureOneOverlayService.h"
#include "adjust/CaptureOneStyleBridge.h"
#include "model/CaptureOneAdjustState.h"
#include "model/SavedAdjustmentReferences.h"

namespace lumora {

// What one save or apply of an Adjust tool needs, all of it copies: the work runs on the
// executor and never touches the strip.
struct AdjustmentWork {
    // Capture One's document id of the Set's session.
    std::string sessionID;
    // True applies the bank's selected entry; false saves Capture One's current state.
    bool apply = false;
    CaptureOneAdjustTool tool = CaptureOneAdjustTool::styles;
    CaptureOneGuideService guideService;
    // The session's folder below the asset folders.
    std::string assetFolderName;
    // The new entry's identifier as text: names the files a save writes.
    std::string entryIdentifier;
    CaptureOneOverlayService overlayService;
    CaptureOneStyleBridge styleBridge;
    // The Set's banks as they were when the operation started.
    CaptureOneAdjustState state;
};

// The result of one save or apply.
struct AdjustmentOutcome {
    struct Applied {
        bool operator==(const Applied&) const = default;
    };
    struct Failed {
        std::string message;
        bool operator==(const Failed&) const = default;
    };
    std::variant<SavedGuidesReference, SavedOverlayReference, SavedExportRecipesReference, Failed,
                 Applied>
        value;

    bool operator==(const AdjustmentOutcome&) const = default;
};

// Makes the session's document current, then saves or applies the tool. Blocks for the
// bridge; writes only the guide preset or overlay copy a save needs, never the Set's state.
AdjustmentOutcome performAdjustmentWork(const AdjustmentWork& work);

}  // namespace lumora
