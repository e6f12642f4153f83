/*
 * Answers the commands that a mobile device sends to a workspace strip. A request is posted to the
 * run loop, its reply callback is wrapped so that the last snapshot sent to the device is
 * remembered, and dispatch then puts it through a fixed order of checks: approval, known Set,
 * read-only commands, control permission and preset loading. Commands past those checks run either
 * without the request's snapshot or after it has been applied, so the order decides which options
 * a command sees. A Set may belong to the other workspace, in which case several commands run on
 * that strip while this dispatcher still sends the reply. Some commands finish later and keep the
 * shared reply handle until then.
 */
#include "workspace/mobile/HelperCommandDispatcher.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "captureone/CaptureOneService.h"
#include "captureone/documents/CaptureOneSessions.h"
#include "mobile/apply/HelperSnapshotConversions.h"
#include "model/TrimmedText.h"
#include "platform/RunLoop.h"
#include "storage/OrvoStorage.h"
#include "workspace/DockViewModel.h"
#include "workspace/WorkspaceContext.h"

namespace lumora {

namespace {

using Command = OrvoHelperCommand;

constexpr const char* kDispatchSharingGone = "Sharing is no longer available in Lumora.";
constexpr const char* kDispatchNotApproved =
    "Choose this computer in the mobile app and request access first.";
constexpr const char* kDispatchWorkspaceGone = "Camera workspace is no longer available";
constexpr const char* kDispatchControlPaused =
    "Device Control is paused. Enable Device Control in Lumora Settings on the computer.";
constexpr const char* kDispatchViewOnly =
    "This device has View Only access. Choose Control for this device in Lumora Settings on the "
    "computer.";
constexpr const char* kDispatchPresetLoading = "Wait for the camera preset to finish applying";
constexpr const char* kDispatchTargetGone = "That workspace is no longer available.";
constexpr const char* kDispatchSetGone = "That set is no longer available.";
constexpr const char* kDispatchReferenceChanged =
    "That reference or its set changed. Refresh references and try again.";

// Compares at the full 64-bit width, before anything is narrowed to int. A request for Set
// 4294967297 is thus not found, whereas a cast first would commonly turn it into Set 1.
bool dispatcherListsSet(const std::vector<int>& slots, std::int64_t slot) {
    return std::ranges::find(slots, slot) != slots.end();
}

}  // namespace

HelperCommandDispatcher::HelperCommandDispatcher(
    DockViewModel& strip, const WorkspaceContext& context, CaptureOneService& captureOneService,
    HelperSnapshotTargets targets, const DockViewModelRole& role,
    std::function<void()> reloadSelectedSetStores, HelperCommandDispatcherHooks hooks)
    : strip_(strip),
      context_(context),
      captureOneService_(captureOneService),
      storage_(targets.storage),
      snapshotApplier_(targets, role, std::move(reloadSelectedSetStores)),
      hooks_(std::move(hooks)) {}

HelperCommandDispatcher::~HelperCommandDispatcher() = default;

HelperCommandHandler HelperCommandDispatcher::helperCommandHandler(
    std::weak_ptr<DockViewModel*> strip, platform::RunLoop& runLoop) {
    // The handler keeps a reference to the run loop, which must outlive it. The request is copied
    // into the posted task because the caller's reference may be gone when the task runs.
    return [strip, &runLoop](const OrvoHelperRequest& request,
                             std::function<void(OrvoHelperResponse)> send) {
        runLoop.post([strip, request, send = std::move(send)]() mutable {
            // Locked inside the task and not when the request arrives, since the strip can go
            // while the task waits in the queue. The device then still gets an answer.
            const auto self = strip.lock();
            if (!self) {
                send(bareReply(request, false, HelperPendingReply::goneMessage));
                return;
            }
            (*self)->helperCommands().handleHelperRequest(request, std::move(send));
        });
    };
}

void HelperCommandDispatcher::handleHelperRequest(const OrvoHelperRequest& request, Reply reply) {
    // The snapshot a device is sent is the copy it edits and sends back next.
    auto remember = [this, alive = std::weak_ptr<int>(lifetime_), device = request.clientDevice,
                     reply = std::move(reply)](OrvoHelperResponse response) {
        // The reply goes out whether or not this holds. Only the note of what the device has seen
        // needs a device, a snapshot and a dispatcher that still exists, because a late reply can
        // outlive it.
        if (device && response.snapshot && alive.lock()) {
            // Keyed by device, so two devices editing at once are each compared with what they
            // were shown. A newer snapshot replaces the earlier note, while replies without one
            // leave it alone.
            shownEdits_[device->id] = HelperShownEdits::of(*response.snapshot);
        }
        reply(std::move(response));
    };
    // The handle is shared because a command may pass it to callbacks that run after dispatch has
    // returned.
    dispatch(request, std::make_shared<HelperPendingReply>(request.requestID, std::move(remember)));
}

// Here shown is what the device was last sent, or null if no snapshot is on record for it. It can
// come from another dispatcher when a preset is saved for the other strip.
void HelperCommandDispatcher::applyHelperSnapshot(const OrvoHelperSnapshot& snapshot,
                                                  const HelperShownEdits* shown) {
    snapshotApplier_.applyHelperSnapshot(snapshot, shown);
    // The text files hold the Sets of both workspaces, and the light table written may be the
    // other strip's selected Set's: that strip shows them as stored before it writes them again.
    if (auto* other = otherStrip()) {
        other->setTexts().reload();
        other->lightTable().reloadLightSettingsTable();
    }
}

// ---- Reply forms

OrvoHelperResponse HelperCommandDispatcher::bareReply(const OrvoHelperRequest& request,
                                                      bool success, std::string message) {
    // The remaining fields stay at their defaults. A device that is not approved is answered in
    // this form, so the refusal carries no workspace snapshot.
    return OrvoHelperResponse{
        .requestID = request.requestID, .success = success, .message = std::move(message)};
}

// The reply form built from the strip's records. The optional Set is handed on to the record
// builder, for commands that act on a Set other than the one in the request.
OrvoHelperResponse HelperCommandDispatcher::fullReply(const OrvoHelperRequest& request,
                                                      bool success, std::string message,
                                                      std::optional<std::int64_t> setSlot) const {
    return strip_.helperRecords().makeHelperResponse(request, success, std::move(message), setSlot);
}

// Always marks success and lets the status line tell what happened. The command must therefore
// have put its text there before this is called.
OrvoHelperResponse HelperCommandDispatcher::statusReply(const OrvoHelperRequest& request,
                                                        std::optional<std::int64_t> setSlot) const {
    return fullReply(request, true, context_.statusMessage(), setSlot);
}

OrvoHelperResponse HelperCommandDispatcher::folderReply(const OrvoHelperRequest& request,
                                                        bool success, std::string message,
                                                        OrvoHelperFolderCompareState state) const {
    auto response = bareReply(request, success, std::move(message));
    response.folderCompareState = std::move(state);
    return response;
}

OrvoHelperResponse HelperCommandDispatcher::savedPresetsReply(const OrvoHelperRequest& request,
                                                              bool success,
                                                              std::string message) const {
    // The two false values stand where answerSavedProfileCommand passes includesSnapshot and
    // profileNeedsReplacementConfirmation, so a plain list or refusal asks for neither.
    return strip_.helperRecords().makeSavedProfilesResponse(request, success, std::move(message),
                                                            false, false);
}

// ---- Where a command runs

std::optional<int> HelperCommandDispatcher::checkedSetSlot(const OrvoHelperRequest& request) {
    // Only read once the Set has been found among the strip's Sets, which are small numbers.
    return request.setSlot ? std::optional(static_cast<int>(*request.setSlot)) : std::nullopt;
}

// Gives null for a request without a device and for a device with no recorded snapshot. The result
// points into shownEdits_, and the next snapshot reply to that device overwrites what it points
// at, so it has to be used before the reply is sent.
const HelperShownEdits* HelperCommandDispatcher::shownTo(const OrvoHelperRequest& request) const {
    if (!request.clientDevice) {
        return nullptr;
    }
    const auto found = shownEdits_.find(request.clientDevice->id);
    return found == shownEdits_.end() ? nullptr : &found->second;
}

// Falls back to this strip's workspace both when no Set was named and when the Set has no known
// workspace, so callers always get a number.
int HelperCommandDispatcher::workspaceOf(std::optional<int> setSlot) const {
    const int own = strip_.workspaceNumber();
    return setSlot ? strip_.sets().workspaceSlot(*setSlot).value_or(own) : own;
}

// Finds the strip that owns the Set. On the strip of workspace 1, a Set of workspace 2 makes it
// ask the provider for strip 2. A Set with no known workspace stays with this strip; null means
// that the other workspace's strip cannot be reached.
DockViewModel* HelperCommandDispatcher::targetStrip(int setSlot) const {
    const auto workspace = strip_.sets().workspaceSlot(setSlot);
    if (!workspace || *workspace == strip_.workspaceNumber()) {
        return &strip_;
    }
    if (!strip_.helperProfileWorkspaceProvider) {
        return nullptr;
    }
    return strip_.helperProfileWorkspaceProvider(*workspace);
}

// For commands that have no refusal of their own for a missing strip: they run on this one
// instead. Commands that must refuse call targetStrip and test for null.
DockViewModel& HelperCommandDispatcher::stripRunning(std::optional<int> setSlot) const {
    auto* target = setSlot ? targetStrip(*setSlot) : &strip_;
    return target != nullptr ? *target : strip_;
}

DockViewModel* HelperCommandDispatcher::otherStrip() const {
    if (!strip_.helperProfileWorkspaceProvider) {
        return nullptr;
    }
    // There are two workspaces, so strip 1 asks for 2 and any other asks for 1. If the provider
    // hands back this same strip, the result is null, which keeps callers from reloading it as if
    // it were the other.
    auto* other = strip_.helperProfileWorkspaceProvider(strip_.workspaceNumber() == 1 ? 2 : 1);
    return other != &strip_ ? other : nullptr;
}

// ---- The order of checks

void HelperCommandDispatcher::dispatch(const OrvoHelperRequest& request, const ReplyHandle& reply) {
    // Answered ahead of the approval check, so every device gets the same reply to these two
    // commands.
    if (request.command == Command::shareCurrent || request.command == Command::prepareSharePDF) {
        return reply->send(bareReply(request, false, kDispatchSharingGone));
    }
    auto& service = strip_.helperService();
    // Must come before the approval check, since a device asking for access is usually not
    // approved yet. The answer can arrive later, so the callback holds its own copies of the
    // handle and the request.
    if (request.command == Command::requestAccess) {
        service.handleRequestAccess(
            request.clientDevice, [reply, request](const HelperAccessReply& answer) {
                reply->send(bareReply(request, answer.success, answer.message));
            });
        return;
    }
    // The steps below rely on this having turned away requests without a device, because the next
    // one dereferences clientDevice.
    if (!service.isApprovedHelperDevice(request.clientDevice)) {
        return reply->send(bareReply(request, false, kDispatchNotApproved));
    }
    // Refreshes the device's record; a failed save only leaves its text on the status line.
    (void)service.recordHelperDevice(*request.clientDevice, std::nullopt);
    // From here on a Set in the request is known to exist, which is what makes the narrowing in
    // checkedSetSlot lossless. A request without a Set passes and later falls back to a default or
    // is refused by its command.
    if (request.setSlot && !dispatcherListsSet(strip_.sets().allSetSlots(), *request.setSlot)) {
        return reply->send(fullReply(request, false, kDispatchWorkspaceGone));
    }
    // Placed before the two permission checks, so reading goes on while Device Control is paused
    // and for devices with View Only access.
    if (runViewOnlyCommand(request, reply)) {
        return;
    }
    // The switch for every device is tested before the right of this one, so during a pause a View
    // Only device is told about the pause first.
    if (!strip_.settings().state().orvoSettings.allowMobileHelperChanges) {
        return reply->send(fullReply(request, false, kDispatchControlPaused));
    }
    if (!service.helperDeviceCanControl(request.clientDevice)) {
        return reply->send(fullReply(request, false, kDispatchViewOnly));
    }
    // Sits above the loading check, so a Set can be recalled while a camera preset is still being
    // applied. It also returns before the snapshot step, so edits sent along with a recall are not
    // applied.
    if (request.command == Command::recallSet) {
        return recallSet(request, reply);
    }
    if (strip_.lock().state().isLoadingCameraSettingsPreset) {
        return reply->send(fullReply(request, false, kDispatchPresetLoading));
    }
    // These commands run without the request's snapshot. A preset save is the exception: it
    // applies the snapshot itself, once the save has been accepted.
    if (runUnsyncedCommand(request, reply)) {
        return;
    }
    if (request.command == Command::showCompareFolderInCaptureOne ||
        request.command == Command::showCompareFileInCaptureOne) {
        return showInCaptureOne(request, reply);
    }
    // The app sends its edited options along with the command that uses them.
    if (request.snapshot) {
        // Has to finish before the command runs. Otherwise the command would use the old options
        // and not those the user sees in the app.
        applyHelperSnapshot(*request.snapshot, shownTo(request));
    }
    runSyncedCommand(request, reply);
}

// Returns true once it has taken the command, even if the reply comes later, and dispatch must
// then stop. False means that nothing was done and the next check may go on.
bool HelperCommandDispatcher::runViewOnlyCommand(const OrvoHelperRequest& request,
                                                 const ReplyHandle& reply) {
    switch (request.command) {
        case Command::snapshot:
            // The flag is optional, and comparing with true treats an unset one like false. Only
            // an explicit wish triggers the background read of the open sessions; otherwise the
            // reply is immediate.
            if (request.refreshSessionChoices == true) {
                readOpenSessions(request, reply);
            } else {
                reply->send(fullReply(request, true, syncedMessage));
            }
            return true;
        case Command::cameraState: {
            // Starts from a bare reply and adds only the camera state, so no snapshot is sent and
            // the note of what the device was shown stays as it is.
            auto response = bareReply(request, true, "Camera state updated");
            response.cameraState =
                strip_.helperRecords().makeHelperCameraState(request.clientDevice, request.setSlot);
            reply->send(std::move(response));
            return true;
        }
        case Command::folderCompareState:
            folderCompareState(request, reply);
            return true;
        case Command::requestFolderAccess:
            requestFolderAccess(request, reply);
            return true;
        case Command::listSavedProfiles:
            reply->send(savedPresetsReply(request, true, "Saved presets updated"));
            return true;
        default:
            return false;
    }
}

// Same contract as runViewOnlyCommand: true means taken, false means untouched. It runs after the
// permission checks and before the snapshot is applied.
bool HelperCommandDispatcher::runUnsyncedCommand(const OrvoHelperRequest& request,
                                                 const ReplyHandle& reply) {
    switch (request.command) {
        case Command::refreshFolders:
            context_.showStatus("Refreshing folders...");
            strip_.folders().refreshSessionFolders(true);
            // Answers right after the refresh call returns, with whatever the status line holds at
            // that moment.
            reply->send(statusReply(request));
            return true;
        case Command::runFolderCompare:
            runFolderCompare(request, reply);
            return true;
        case Command::clearFolderCompare:
            clearFolderCompare(request, reply);
            return true;
        case Command::saveProfile:
        case Command::loadProfile:
            savedProfileCommand(request, reply);
            return true;
        case Command::removeReferenceFile:
            removeReferenceFile(request, reply);
            return true;
        case Command::cameraSettingsPreset:
            cameraSettingsPreset(request, reply);
            return true;
        case Command::adjustmentPreset:
            adjustmentPreset(request, reply);
            return true;
        default:
            return false;
    }
}

// The last stage. The snapshot, if one came, has already been applied, so commands here read the
// edited options. Each command handled here sends its own reply or passes the handle on.
void HelperCommandDispatcher::runSyncedCommand(const OrvoHelperRequest& request,
                                               const ReplyHandle& reply) {
    const auto setSlot = checkedSetSlot(request);
    const auto adjust = [&](bool apply, CaptureOneAdjustTool tool) {
        runAdjustAction(request, reply, apply, tool);
    };
    const auto clearSelection = [&](CaptureOneAdjustTool tool) {
        // The Set may belong to the other strip, so the selection is cleared there and the reply
        // takes its text from that strip's status line.
        auto& target = stripRunning(setSlot);
        target.adjust().clearAdjustmentPresetSelection(tool, setSlot);
        reply->send(fullReply(request, true, target.state().statusMessage));
    };
    switch (request.command) {
        // The work was done by the snapshot step in dispatch; what is left is to say so.
        case Command::applySnapshot:
            context_.showStatus("Synced mobile state");
            return reply->send(statusReply(request));
        case Command::saveCameraSettings:
            // This split returns in the next commands: a named Set goes through the commands that
            // take a Set, and without one the strip's current selection is meant.
            if (setSlot) {
                strip_.setCameraCommands().saveLiveCameraSettings(*setSlot);
            } else {
                strip_.lock().saveLiveCameraSettings();
            }
            return reply->send(statusReply(request));
        case Command::applyCameraSettings:
            if (setSlot) {
                strip_.setCameraCommands().applySavedCameraSettings(*setSlot);
            } else {
                strip_.cameraSettings().applySavedCameraSettings();
            }
            return reply->send(statusReply(request));
        case Command::clearCameraSettings:
            if (setSlot) {
                strip_.setCameraCommands().clearSavedCameraSettings(*setSlot);
            } else {
                strip_.lock().clearSavedCameraSettings();
            }
            return reply->send(statusReply(request));
        case Command::toggleCameraLock:
            // An explicit value states the wanted result, and without a named Set it applies to
            // the selected one. Without a value the Lock is toggled, so the outcome depends on its
            // state at that moment.
            if (request.cameraLockEnabled) {
                strip_.setCameraCommands().setLockEnabled(
                    *request.cameraLockEnabled, setSlot.value_or(strip_.sets().selectedSetSlot()));
            } else if (setSlot) {
                strip_.setCameraCommands().toggleCameraLock(*setSlot);
            } else {
                strip_.cameraSettings().toggleCameraLock();
            }
            return reply->send(statusReply(request));
        case Command::setCameraSetting:
            return setCameraSetting(request, reply);
        case Command::selectCamera:
            return selectCamera(request, reply);
        case Command::setSelectFilter: {
            if (!request.snapshot || !request.snapshot->selectFilter) {
                return reply->send(fullReply(request, false, "Filter was incomplete"));
            }
            auto& folders = strip_.folders();
            // The scope of the filter in use is passed to the conversion along with the device's
            // filter, so the new filter is made with the current scope at hand.
            folders.applySelectFilter(helperSelectFilter(
                *request.snapshot->selectFilter, folders.state().folderConfig.selectFilter.scope));
            return reply->send(statusReply(request));
        }
        case Command::runExposureBracket:
        case Command::runFocusBracket:
            // One call serves both brackets: true starts the exposure bracket, false the focus
            // bracket.
            strip_.captureModes().startBracket(request.command == Command::runExposureBracket);
            return reply->send(statusReply(request));
        case Command::togglePlateProtocol:
            strip_.captureModes().togglePlateProtocol();
            return reply->send(statusReply(request));
        case Command::cancelCaptureMode:
            // The plate protocol is ended through its toggle, so it must be known to be active
            // first. Toggling an inactive one would start it instead of cancelling.
            if (strip_.captureModes().state().plateProtocolActive) {
                strip_.captureModes().togglePlateProtocol();
            } else {
                strip_.captureModes().cancelCaptureMode();
            }
            return reply->send(statusReply(request));
        case Command::saveStyle:
            // In this group false saves and true applies. The reply is sent when the adjustment
            // has finished, not here.
            return adjust(false, CaptureOneAdjustTool::styles);
        case Command::applyStyle:
            return adjust(true, CaptureOneAdjustTool::styles);
        case Command::clearStyle:
            return clearSelection(CaptureOneAdjustTool::styles);
        case Command::saveGuides:
            return adjust(false, CaptureOneAdjustTool::guides);
        case Command::applyGuides:
            return adjust(true, CaptureOneAdjustTool::guides);
        case Command::clearGuides:
            return clearSelection(CaptureOneAdjustTool::guides);
        case Command::saveOverlay:
            return adjust(false, CaptureOneAdjustTool::overlays);
        case Command::applyOverlay:
            return adjust(true, CaptureOneAdjustTool::overlays);
        case Command::clearOverlay:
            return clearSelection(CaptureOneAdjustTool::overlays);
        case Command::saveExportRecipes:
            return adjust(false, CaptureOneAdjustTool::exports);
        case Command::applyExportRecipes:
            return adjust(true, CaptureOneAdjustTool::exports);
        case Command::clearExportRecipes:
            return clearSelection(CaptureOneAdjustTool::exports);
        case Command::applyAllAdjustments:
            strip_.recall().applyCurrentSet();
            return reply->send(statusReply(request));
        case Command::clearAdjustments:
            strip_.adjust().clearAdjustmentSelections();
            return reply->send(statusReply(request));
        case Command::assignSession:
            return assignSession(request, reply);
        case Command::clearSessionAssignment: {
            // Worked out once, so the assignment that is cleared and the selected Set named in the
            // reply belong to the same workspace.
            const int workspace = workspaceOf(setSlot);
            strip_.sessions().clearSessionAssignment(workspace);
            return reply->send(statusReply(request, strip_.sets().selectedSetSlot(workspace)));
        }
        case Command::addSet: {
            const auto added = strip_.sets().addSet(workspaceOf(setSlot), setSlot);
            // If a Set was added, the reply is made for the new one. If not, it keeps the Set of
            // the request, which may be none.
            return reply->send(statusReply(
                request, added ? std::optional<std::int64_t>(*added) : request.setSlot));
        }
        case Command::removeSet: {
            // Without a named Set the last one is removed, and the reply names the Set that is
            // selected afterwards.
            if (!setSlot) {
                strip_.sets().removeLastSet();
                return reply->send(statusReply(request, strip_.sets().selectedSetSlot()));
            }
            // The workspace is looked up before the call runs, while the Set still exists.
            // Afterwards the lookup could fall back to this strip's own workspace.
            const auto selected = strip_.sets().removeSet(*setSlot, workspaceOf(setSlot));
            return reply->send(statusReply(
                request, selected ? std::optional<std::int64_t>(*selected) : request.setSlot));
        }
        case Command::runScripterSlot:
            return runScripterSlot(request, reply);
        // Answered before the snapshot step.
        case Command::requestAccess:
        case Command::snapshot:
        case Command::cameraState:
        case Command::shareCurrent:
        case Command::prepareSharePDF:
        case Command::refreshFolders:
        case Command::recallSet:
        case Command::folderCompareState:
        case Command::requestFolderAccess:
        case Command::runFolderCompare:
        case Command::clearFolderCompare:
        case Command::showCompareFolderInCaptureOne:
        case Command::showCompareFileInCaptureOne:
        case Command::listSavedProfiles:
        case Command::saveProfile:
        case Command::loadProfile:
        case Command::removeReferenceFile:
        case Command::cameraSettingsPreset:
        case Command::adjustmentPreset:
            // No reply is sent here, because dispatch has taken each of these commands earlier and
            // returned. Naming them in place of a default lets a compiler with switch warnings
            // point out a new command that has no case yet.
            break;
    }
}

// ---- Commands

void HelperCommandDispatcher::readOpenSessions(const OrvoHelperRequest& request,
                                               const ReplyHandle& reply) {
    // The background part captures only the service, through this reference, so it does not touch
    // the strip or the dispatcher away from their own thread. The second function works with the
    // result and sends the reply.
    auto& service = captureOneService_;
    context_.runInBackground(
        [&service]() -> std::optional<std::vector<CaptureOneSessionDescriptor>> {
            auto sessions = service.sessions().openSessionDocuments();
            if (!sessions) {
                // An empty optional carries the failure over to the second function. An empty list
                // is a valid result and means that no session is open.
                return std::nullopt;
            }
            return std::move(*sessions);
        },
        [this, request, reply](std::optional<std::vector<CaptureOneSessionDescriptor>> sessions) {
            if (!sessions) {
                return reply->send(fullReply(
                    request, false, "Could not read open Capture One sessions. Please try again."));
            }
            // Applied before the reply is built, so the response can already show the sessions
            // just read.
            strip_.sessions().applyOpenSessions(*sessions, false);
            reply->send(fullReply(request, true, syncedMessage));
        });
}

void HelperCommandDispatcher::setCameraSetting(const OrvoHelperRequest& request,
                                               const ReplyHandle& reply) {
    const auto field = request.cameraField ? fromRawValue(FieldKey{}, *request.cameraField)
                                           : std::optional<FieldKey>();
    const auto value =
        request.cameraValue ? trimmedNonEmpty(*request.cameraValue) : std::optional<std::string>();
    // Catches a missing or unknown field name as well as a missing or blank value. A value of
    // spaces only is trimmed to nothing and refused here, before it can reach the camera.
    if (!field || !value) {
        return reply->send(fullReply(request, false, "Camera setting selection was incomplete"));
    }
    if (const auto setSlot = checkedSetSlot(request)) {
        strip_.setCameraCommands().setCameraSetting(*field, *value, *setSlot);
    } else {
        strip_.cameraSettings().setCameraSetting(*field, *value);
    }
    reply->send(statusReply(request));
}

void HelperCommandDispatcher::selectCamera(const OrvoHelperRequest& request,
                                           const ReplyHandle& reply) {
    const auto identifier = request.cameraIdentifier ? trimmedNonEmpty(*request.cameraIdentifier)
                                                     : std::optional<std::string>();
    const auto& cameras = strip_.camera().state().detectedCameras;
    // A missing or blank identifier gives the same end position as an unsuccessful search, so the
    // single test below covers both.
    const auto camera = identifier
                            ? std::ranges::find(cameras, *identifier, &CameraDescriptor::identifier)
                            : cameras.end();
    if (camera == cameras.end()) {
        return reply->send(fullReply(request, false, "Selected camera is no longer detected"));
    }
    // A copy: the assignment may refresh the detected cameras.
    const CameraDescriptor chosen = *camera;
    // The camera goes to the workspace of the named Set, or to this strip's own workspace if the
    // request names none.
    strip_.cameraAssignments().assignCamera(chosen, workspaceOf(checkedSetSlot(request)));
    reply->send(statusReply(request));
}

void HelperCommandDispatcher::assignSession(const OrvoHelperRequest& request,
                                            const ReplyHandle& reply) {
    const auto identifier = request.sessionIdentifier ? trimmedNonEmpty(*request.sessionIdentifier)
                                                      : std::optional<std::string>();
    const auto& sessions = strip_.sessions().state().openCaptureOneSessions;
    const auto session = identifier ? std::ranges::find(sessions, *identifier,
                                                        &CaptureOneSessionDescriptor::sessionID)
                                    : sessions.end();
    // Holds for a missing identifier as well as for a session that has been closed since the
    // device got its list.
    if (session == sessions.end()) {
        return reply->send(
            fullReply(request, false, "Selected Capture One session is no longer open"));
    }
    // A copy, so the descriptor does not depend on the list of open sessions staying unchanged
    // while the assignment runs.
    const CaptureOneSessionDescriptor chosen = *session;
    const int workspace = workspaceOf(checkedSetSlot(request));
    strip_.sessions().assignSession(chosen, workspace);
    // Names the selected Set of the workspace that was assigned, which can differ from the Set in
    // the request.
    reply->send(statusReply(request, strip_.sets().selectedSetSlot(workspace)));
}

void HelperCommandDispatcher::runScripterSlot(const OrvoHelperRequest& request,
                                              const ReplyHandle& reply) {
    if (!request.scripterSlotID) {
        return reply->send(fullReply(request, false, "Choose a Scripter slot to run."));
    }
    const auto result = strip_.scripter().runSlotFromHelper(*request.scripterSlotID);
    // Must come before the success reply, which takes its text from the status line. The failure
    // reply passes the same message directly, since it has to be marked as unsuccessful.
    context_.showStatus(result.message);
    if (result.success) {
        return reply->send(statusReply(request));
    }
    reply->send(fullReply(request, false, result.message));
}

void HelperCommandDispatcher::runAdjustAction(const OrvoHelperRequest& request,
                                              const ReplyHandle& reply, bool apply,
                                              CaptureOneAdjustTool tool) {
    const auto setSlot = checkedSetSlot(request);
    // The target's wait: its strip runs it, and drops it when it goes.
    auto& target = stripRunning(setSlot);
    // The name is empty because these commands carry none; a named save comes through
    // adjustmentPreset. The callback reads the status text when the work ends, so the device gets
    // the final message and not the one shown at the start.
    target.adjust().runAdjustment(
        apply, tool, "", setSlot, whileAlive([this, request, reply, &target](bool succeeded) {
            reply->send(fullReply(request, succeeded, target.state().statusMessage));
        }));
}

void HelperCommandDispatcher::recallSet(const OrvoHelperRequest& request,
                                        const ReplyHandle& reply) {
    const auto setSlot = checkedSetSlot(request);
    if (!setSlot) {
        return reply->send(fullReply(request, false, "Choose a set to recall."));
    }
    auto* target = targetStrip(*setSlot);
    // The Set was already found among the known Sets, but here it must also be listed by the strip
    // that is going to select it. If not, nothing is selected.
    if (target == nullptr || !dispatcherListsSet(target->sets().setSlots(), *setSlot)) {
        return reply->send(fullReply(request, false, kDispatchSetGone));
    }
    // Selecting comes first, and the wait below is then for the recall of this Set.
    target->sets().selectSet(*setSlot);
    // The wait is the target's: its strip runs it, and drops it when it goes.
    target->recall().whenSetRecallFinished(whileAlive([this, request, reply, target] {
        // The warning and the status are copied before the hook runs, because reloading the shared
        // state may change them.
        const auto warning = target->recall().state().setRecallWarning;
        const auto status = target->state().statusMessage;
        if (hooks_.reloadSharedSessionState) {
            hooks_.reloadSharedSessionState();
        }
        // A warning turns the reply into a failure although the Set has been selected, so the
        // device shows the warning text and not the plain status.
        reply->send(warning ? fullReply(request, false, *warning)
                            : fullReply(request, true, status));
    }));
}

void HelperCommandDispatcher::cameraSettingsPreset(const OrvoHelperRequest& request,
                                                   const ReplyHandle& reply) {
    // Without a named Set the selected one is used, and this number is also what the reply is made
    // for. adjustmentPreset below refuses such a request instead.
    const int setSlot = checkedSetSlot(request).value_or(strip_.sets().selectedSetSlot());
    auto* target = targetStrip(setSlot);
    if (target == nullptr) {
        return reply->send(fullReply(request, false, kDispatchTargetGone));
    }
    // The target may be the other strip: its writes reach this one through the file store.
    const auto finish = whileAlive([this, request, reply, target, setSlot](bool succeeded) {
        const auto status = target->state().statusMessage;
        if (hooks_.reloadSharedSessionState) {
            hooks_.reloadSharedSessionState();
        }
        reply->send(fullReply(request, succeeded, status, setSlot));
    });
    const auto action = request.cameraPresetAction.value_or("");
    if (action == "new") {
        // Saving gives its result at once, so the ending is called directly with it. Loading
        // further down takes the ending as a callback instead.
        return finish(target->cameraPresets().saveCameraSettingsPreset(
            request.cameraPresetName.value_or(""), setSlot));
    }
    if (action == "delete") {
        // When no IDs were sent, value_or returns an empty list by value, and the const reference
        // keeps it alive to the end of the block. Copying into a set drops repeated IDs.
        const auto& ids = request.cameraPresetIDs.value_or(std::vector<Uuid>{});
        return finish(target->cameraPresets().deleteCameraSettingsPresets(
            std::set<Uuid>(ids.begin(), ids.end())));
    }
    if (action == "load") {
        // Loading fills one Set, so exactly one ID is needed. Zero or two are refused before the
        // target is touched.
        if (!request.cameraPresetIDs || request.cameraPresetIDs->size() != 1) {
            return reply->send(fullReply(request, false, "Choose one camera preset"));
        }
        return target->cameraPresets().loadCameraSettingsPreset(request.cameraPresetIDs->front(),
                                                                setSlot, finish);
    }
    // A request without an action ends here too, since it was turned into an empty string above.
    reply->send(fullReply(request, false, "Unknown camera preset action"));
}

void HelperCommandDispatcher::adjustmentPreset(const OrvoHelperRequest& request,
                                               const ReplyHandle& reply) {
    const auto setSlot = checkedSetSlot(request);
    const auto tool = request.adjustmentTool
                          ? fromRawValue(CaptureOneAdjustTool{}, *request.adjustmentTool)
                          : std::optional<CaptureOneAdjustTool>();
    // Both are required. A tool name that is not known counts as missing, so no action runs with a
    // guessed tool.
    if (!setSlot || !tool) {
        return reply->send(fullReply(request, false, "Choose an adjustment tool and set."));
    }
    auto* target = targetStrip(*setSlot);
    if (target == nullptr) {
        return reply->send(fullReply(request, false, kDispatchTargetGone));
    }
    const auto finish = whileAlive([this, request, reply, target](bool succeeded) {
        const auto status = target->state().statusMessage;
        if (hooks_.reloadSharedSessionState) {
            hooks_.reloadSharedSessionState();
        }
        reply->send(fullReply(request, succeeded, status));
    });
    const auto action = request.adjustmentAction.value_or("");
    auto& adjust = target->adjust();
    if (action == "save") {
        return adjust.runAdjustment(false, *tool, request.adjustmentName.value_or(""), setSlot,
                                    finish);
    }
    if (action == "apply") {
        // The apply takes the selection from the Set's file, so that is what the app must have
        // chosen.
        const auto state = storage_.loadCaptureOneAdjustState(*setSlot);
        // Reads the chosen ID from the bank of the requested tool only; selections of other tools
        // do not matter here.
        const auto selected =
            state.withBank(*tool, [](const auto& bank) { return bank.selectedID; });
        // Another device may have chosen another preset since this app last looked.
        if (!request.adjustmentPresetID || selected != request.adjustmentPresetID) {
            return reply->send(fullReply(
                request, false, "The selected preset changed. Choose it again before applying."));
        }
        // The preset is not named in this call. That is why the selection had to be compared with
        // the request first.
        return adjust.runAdjustment(true, *tool, "", setSlot, finish);
    }
    if (action == "select" || action == "delete") {
        if (!request.adjustmentPresetID) {
            return reply->send(fullReply(request, false, "Choose a saved preset."));
        }
        // Select and delete share one call and differ only in the flag, which is true for delete.
        // Both need an ID, while clear below passes none.
        return finish(adjust.selectAdjustmentPreset(*tool, request.adjustmentPresetID,
                                                    action == "delete", setSlot));
    }
    if (action == "clear") {
        return finish(adjust.selectAdjustmentPreset(*tool, std::nullopt, false, setSlot));
    }
    reply->send(fullReply(request, false, "Unknown adjustment preset action."));
}

void HelperCommandDispatcher::savedProfileCommand(const OrvoHelperRequest& request,
                                                  const ReplyHandle& reply) {
    const auto setSlot = checkedSetSlot(request);
    // A request without a Set stays with this strip. Only a named Set can lead to the other one.
    auto* target = setSlot ? targetStrip(*setSlot) : &strip_;
    if (target == nullptr) {
        return reply->send(savedPresetsReply(request, false, kDispatchTargetGone));
    }
    // The command runs in the target's own dispatcher, so presets and records are those of that
    // strip. What the device was shown is looked up here, because this dispatcher sent the
    // snapshot and keeps the note of it.
    reply->send(target->helperCommands().answerSavedProfileCommand(request, shownTo(request)));
}

OrvoHelperResponse HelperCommandDispatcher::answerSavedProfileCommand(
    const OrvoHelperRequest& request, const HelperShownEdits* shown) {
    // Only the save and load commands are routed here, so anything that is not a save is a load.
    const bool save = request.command == Command::saveProfile;
    const HelperProfileRequest profile{
        .requestID = request.requestID.string(),
        .command = save ? HelperProfileRequest::Command::saveProfile
                        : HelperProfileRequest::Command::loadProfile,
        .profileWorkflowMode = request.profileWorkflowMode,
        .profileName = request.profileName,
        .replaceExistingProfile = request.replaceExistingProfile,
        .setSlot = checkedSetSlot(request),
    };
    // The app's edits go into the preset it saves, once the save has been accepted.
    std::function<void()> applySnapshot;
    // For a load, or a save without a snapshot, the function stays empty, and the preset code is
    // given nothing to run.
    if (save && request.snapshot) {
        // Holds the snapshot by reference and shown as a plain pointer. It may therefore run only
        // during the call below and must not be kept, since both can be gone once the request has
        // been answered.
        applySnapshot = [this, &snapshot = *request.snapshot, shown] {
            applyHelperSnapshot(snapshot, shown);
        };
    }
    const auto answer = strip_.presets().handleHelperProfileCommand(profile, applySnapshot);
    return strip_.helperRecords().makeSavedProfilesResponse(
        request, answer.success, answer.message, answer.includesSnapshot,
        answer.profileNeedsReplacementConfirmation);
}

// Deletes one reference only if the device's view of the library still fits the present one. The
// refusals come first, then the file is removed, then the lists that may show it are reloaded.
void HelperCommandDispatcher::removeReferenceFile(const OrvoHelperRequest& request,
                                                  const ReplyHandle& reply) {
    const auto setSlot = checkedSetSlot(request);
    if (!setSlot || !request.referenceID) {
        return reply->send(fullReply(request, false, kDispatchReferenceChanged));
    }
    auto& references = strip_.references();
    const auto current = references.makeHelperReferenceLibraryState(*setSlot);
    // Compares the library the device says it knows with the one just built for the Set. A list
    // that has changed since could make the tap mean another file, so the device is asked to
    // refresh.
    if (!strip_.helperRecords().referenceLibraryMatches(request.knownReferenceLibrary, current,
                                                        *setSlot, *request.referenceID)) {
        return reply->send(fullReply(request, false, kDispatchReferenceChanged));
    }
    const auto scope = strip_.settings().state().orvoSettings.referenceFileScope;
    const auto removed =
        references.referenceFileStore().removeAsset(*request.referenceID, scope, *setSlot);
    // The result has two levels. No value means that the removal failed, while a value of false
    // means that there was nothing left to delete. Both are failures for the device, but with
    // different texts.
    if (!removed) {
        return reply->send(fullReply(
            request, false, "Couldn't delete the reference on your computer. Please try again."));
    }
    if (!*removed) {
        return reply->send(fullReply(request, false, "That reference was already deleted."));
    }
    // In general scope the list is reloaded whichever Set was named. In other scopes only a change
    // to the selected Set calls for a reload on this strip.
    if (*setSlot == strip_.sets().selectedSetSlot() || scope == ReferenceFileScope::general) {
        references.reloadReferenceLibraryList(ReferenceLibraryKind::referenceFiles);
    }
    if (strip_.helperProfileWorkspaceProvider) {
        auto* shows = strip_.helperProfileWorkspaceProvider(workspaceOf(setSlot));
        // The strip of the Set's workspace can be this one, whose list was dealt with above, so
        // only a different strip is reloaded here.
        if (shows != nullptr && shows != &strip_) {
            shows->references().reloadReferenceLibraryList(ReferenceLibraryKind::referenceFiles);
        }
    }
    // Set after the reloads, directly before the reply that takes its text from the status line.
    context_.showStatus("Reference deleted");
    reply->send(statusReply(request));
}

}  // namespace lumora
