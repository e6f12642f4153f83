// The capture-mode, Adjust, Set and session records.

#include <algorithm>

#include "folders/FolderPaths.h"
#include "mobile/records/HelperCaptureModeVocabulary.h"
#include "model/TrimmedText.h"
#include "storage/OrvoStorage.h"
#include "text/Text.h"
#include "workspace/DockViewModel.h"
#include "workspace/mobile/HelperRecordBuilder.h"

namespace lumora {

namespace {

// A missing entry and a blank one both come back as empty text, so the record does not tell them
// apart.
std::string helperRecordTrimmedOrEmpty(const SlotMap<std::string>& texts, int setSlot) {
    const auto found = texts.find(setSlot);
    return found == texts.end() ? std::string() : trimmedNonEmpty(found->second).value_or("");
}

template <typename Value>
OrvoHelperAdjustReference helperRecordAdjustReference(const AdjustmentPresetBank<Value>& bank) {
    // The pointer is null when nothing is selected in the bank. The name is then empty and
    // isEnabled false, which is how a device tells that no entry is chosen; isApplied and savedAt
    // do not depend on the bank.
    const auto* selected = bank.selectedEntry();
    return OrvoHelperAdjustReference{.name = selected ? selected->name : std::string(),
                                     .savedAt = std::nullopt,
                                     .isApplied = false,
                                     .isEnabled = selected != nullptr};
}

}  // namespace

std::optional<std::string> HelperRecordBuilder::helperCaptureModeName() const {
    const auto& modes = viewModel_.captureModes().state();
    // Plates are tested before workflowRunning, so an active plate protocol is reported even when
    // no workflow is running.
    if (modes.plateProtocolActive) {
        return "plates";
    }
    if (!modes.workflowRunning) {
        return std::nullopt;
    }
    // The mode is recognised by a word in its label, in any letter case, and focus is tested
    // first: a label holding both "focus" and "exposure" reads as focusBracket. A running workflow
    // with neither word gives nullopt, so renaming a label can change the answer.
    if (text::containsCaseInsensitive(modes.runningModeLabel, "focus")) {
        return "focusBracket";
    }
    if (text::containsCaseInsensitive(modes.runningModeLabel, "exposure")) {
        return "exposureBracket";
    }
    return std::nullopt;
}

// The driver and order are sent as vocabulary texts, not as enum numbers. A blank naming template
// becomes an empty token, while useNaming is passed on as it is, so naming can be on with no
// token.
OrvoHelperExposureBracketSettings HelperRecordBuilder::makeHelperExposureBracketSettings() const {
    const auto& options = viewModel_.captureModes().state().exposureBracketOptions;
    return OrvoHelperExposureBracketSettings{
        .shots = options.shotCount,
        .increment = options.incrementClicks,
        .driver = std::string(helperExposureDriverText(options.driver)),
        .order = std::string(helperExposureOrderText(options.order)),
        .colorTag = helperColorTagName(options.colorTag),
        .useNaming = options.useAffixNaming,
        .namingToken = trimmedNonEmpty(options.namingTemplate).value_or(""),
        .includeIndicator = options.includeExposureIndicator,
        .insertBeforeCounter = options.insertAffixBeforeCounter,
    };
}

// The naming token follows the rule of the exposure record: trimmed, and empty when blank. The
// counter is the value the options hold at the moment of the call.
OrvoHelperFocusBracketSettings HelperRecordBuilder::makeHelperFocusBracketSettings() const {
    const auto& options = viewModel_.captureModes().state().focusBracketOptions;
    return OrvoHelperFocusBracketSettings{
        .shots = options.shotCount,
        .step = options.focusStep,
        .doubleTapStepTwo = options.doubleTapStepTwo,
        .colorTag = helperColorTagName(options.colorTag),
        .useNaming = options.useAffixNaming,
        .namingToken = trimmedNonEmpty(options.namingTemplate).value_or(""),
        .counter = options.focusCounterValue,
        .insertBeforeCounter = options.insertAffixBeforeCounter,
        .useTwoDigitCounter = options.useTwoDigitCounter,
        .openLiveView = options.openLiveView,
        .resetFocusWhenComplete = options.resetFocusWhenComplete,
    };
}

OrvoHelperPlateSettings HelperRecordBuilder::makeHelperPlateSettings() const {
    const auto& options = viewModel_.captureModes().state().plateCaptureOptions;
    // The count is always 1 and comes from no option. The token is sent untrimmed, unlike the
    // bracket naming tokens, so spaces around an affix are kept.
    return OrvoHelperPlateSettings{
        .count = 1,
        .useNaming = options.useAffixNaming,
        .affixPosition = std::string(helperPlateAffixPositionText(options.affixPosition)),
        .token = options.affixText,
        .colorTag = helperColorTagName(options.colorTag),
        .insertBeforeCounter = options.insertAffixBeforeCounter,
    };
}

std::vector<OrvoHelperSetSlot> HelperRecordBuilder::makeHelperSetSlots() const {
    const auto& storage = services_.storage;
    // The texts are loaded once before the loop, so the Sets are all described from the same
    // loaded copy and storage is not read again for each Set.
    const SetTextsState stored{.setNames = storage.loadSetNames(),
                               .setNotes = storage.loadSetNotes(),
                               .setNotesMeasurements = storage.loadSetNotesMeasurements()};
    std::vector<OrvoHelperSetSlot> sets;
    for (int slot : viewModel_.sets().allSetSlots()) {
        sets.push_back(makeHelperSetSlot(slot, stored));
    }
    return sets;
}

// The texts come from the caller, while workspace, session and numbering are read from this
// strip's controllers.
OrvoHelperSetSlot HelperRecordBuilder::makeHelperSetSlot(int setSlot,
                                                         const SetTextsState& texts) const {
    const int workspace = workspaceOfSet(setSlot);
    const auto& settings = viewModel_.settings().state().orvoSettings;
    OrvoHelperSetSlot record{
        .slot = setSlot,
        .name = helperRecordTrimmedOrEmpty(texts.setNames, setSlot),
        .notes = helperRecordTrimmedOrEmpty(texts.setNotes, setSlot),
    };
    const auto measurements = texts.setNotesMeasurements.find(setSlot);
    // A Set without measurements gets empty texts for both, and the iterator is dereferenced only
    // when an entry was found.
    const bool measured = measurements != texts.setNotesMeasurements.end();
    record.cameraHeight = measured ? measurements->second.cameraHeight : std::string();
    record.distanceToSubject = measured ? measurements->second.distanceToSubject : std::string();
    record.workspaceLabel = "SLOT " + std::to_string(workspace);
    const auto& assignments = viewModel_.sessions().state().sessionAssignments;
    const auto assigned = assignments.find(workspace);
    // Assigned and open are separate facts: assigned means a session is recorded for the
    // workspace, open that a session descriptor exists for it now. Name and identifier come from
    // the recorded assignment, so they are present even when the session is not open.
    record.workspaceAssigned = assigned != assignments.end();
    if (assigned != assignments.end()) {
        record.workspaceName = sessionDisplayName(assigned->second.sessionName);
        record.workspaceSessionIdentifier = assigned->second.sessionID;
    }
    record.workspaceOpen = viewModel_.sessions().sessionDescriptor(workspace).has_value();
    record.workspaceSlot = workspace;
    // The numbers are nested, first by workspace and then by Set, and both lookups must succeed.
    // If Set 4 is stored as number 2 of workspace 2, localSetNumber is 2; without an entry it
    // stays unset.
    if (const auto numbers = settings.setDisplayNumbersBySession.find(workspace);
        numbers != settings.setDisplayNumbersBySession.end()) {
        if (const auto number = numbers->second.find(setSlot); number != numbers->second.end()) {
            record.localSetNumber = number->second;
        }
    }
    record.hasSavedContent = viewModel_.sets().hasSavedCameraSettings(setSlot);
    return record;
}

std::vector<OrvoHelperSessionOption> HelperRecordBuilder::makeHelperSessionOptions() const {
    std::vector<OrvoHelperSessionOption> options;
    for (const auto& session : viewModel_.sessions().state().openCaptureOneSessions) {
        std::string subtitle = "Open Capture One session";
        // The document folder takes precedence over the capture path, and the fixed text remains
        // only when the session has neither.
        if (session.documentFolderPath) {
            subtitle = folders::lastPathComponent(*session.documentFolderPath);
        } else if (session.capturePath) {
            subtitle = folders::lastPathComponent(*session.capturePath);
        }
        OrvoHelperSessionOption option{.sessionIdentifier = session.sessionID,
                                       .displayName = sessionDisplayName(session.sessionName),
                                       .subtitle = subtitle};
        // A session assigned to no workspace stays in the list with its slot unset, so a device
        // can still offer it.
        if (const auto workspace = viewModel_.sessions().assignedWorkspace(session)) {
            option.assignedWorkspaceSlot = *workspace;
        }
        options.push_back(std::move(option));
    }
    return options;
}

// The presets come from the state passed in, but the feedback is read from the strip that shows
// the Set, so the two can stem from different strips.
OrvoHelperAdjustState HelperRecordBuilder::makeHelperAdjustState(const CaptureOneAdjustState& state,
                                                                 std::optional<int> setSlot) const {
    // Without a Set the selected one is described, and the feedback check below compares against
    // it.
    const int set = setSlot.value_or(viewModel_.sets().selectedSetSlot());
    // The Set's adjustments run on the strip that shows it, and report there.
    const auto& adjust = stripShowing(set).adjust().state();
    OrvoHelperAdjustState record{
        .selectedTool = "styles",
        .savedStyle = helperRecordAdjustReference(state.styles),
        .savedGuides = helperRecordAdjustReference(state.guides),
        .savedOverlay = helperRecordAdjustReference(state.overlays),
        .savedExportRecipes = helperRecordAdjustReference(state.exports),
    };
    std::map<std::string, OrvoHelperAdjustmentPresetBank> banks;
    // Each bank is keyed by the tool's raw text, the same text the feedback names its tool with,
    // so a device can match the two. A new tool must be added to this list to be sent.
    for (auto tool : {CaptureOneAdjustTool::styles, CaptureOneAdjustTool::guides,
                      CaptureOneAdjustTool::overlays, CaptureOneAdjustTool::exports}) {
        banks[std::string(toRawValue(tool))] = helperPresetBank(state, tool);
    }
    record.presetBanks = std::move(banks);
    // Feedback is kept only for the described Set: a message about Set 3 is left out when Set 1 is
    // asked for. It counts as working only while the active adjustment is the same tool the
    // message is about.
    if (const auto& feedback = adjust.adjustmentFeedback; feedback && feedback->setSlot == set) {
        record.feedback = OrvoHelperAdjustmentFeedback{
            .tool = std::string(toRawValue(feedback->tool)),
            .message = feedback->message,
            .failed = feedback->failed,
            .isWorking = adjust.activeAdjustment == feedback->tool,
        };
    }
    return record;
}

}  // namespace lumora
