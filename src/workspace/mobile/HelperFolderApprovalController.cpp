/*
 * Tracks each device's access to the folders approved on this computer and builds the folder state
 * that is sent to it. A request goes to the coordinator; its outcome is saved as a grant if
 * approval and revision still hold, and leaves a message stored by device identifier.
 * buildFolderCompareState combines that message with the grant, the lease and the current compare,
 * dropping capture and output paths outside the lease's roots. loadHelperFolderCompareState adds a
 * background listing and the last report. Both waiting paths note the grants' revision first and
 * compare it afterwards, so a result from before a change is not used.
 */
#include "workspace/mobile/HelperFolderApprovalController.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "folders/ApprovedRoots.h"
#include "mobile/grants/ApprovedFolderListing.h"
#include "platform/Log.h"
#include "workspace/WorkspaceContext.h"
#include "workspace/folders/SessionFoldersController.h"
#include "workspace/mobile/HelperFolderGrants.h"

namespace lumora {

namespace {

constexpr const char* kFolderApprovalBusy =
    "Another device is waiting for folder approval on your computer. Try again after that request "
    "is "
    "answered.";
constexpr const char* kFolderApprovalTooSoon =
    "Please wait a few seconds before requesting folder access again.";
constexpr const char* kFolderApprovalCancelled =
    "Folder selection was cancelled. On your computer, open Preferences > Devices and click Choose "
    "Folders for this device.";
constexpr const char* kFolderApprovalExpired =
    "Folder selection expired. On your computer, open Preferences > Devices, click Choose Folders "
    "for "
    "this device, then click Allow Selected Folders.";
constexpr const char* kFolderApprovalChanged =
    "Device or folder permissions changed. On your computer, open Preferences > Devices and click "
    "Choose Folders for this device again.";
constexpr const char* kFolderApprovalNotSaved =
    "Couldn't save access. Choose specific folders or a drive, not the entire computer, and try "
    "again.";
constexpr const char* kFolderApprovalSaved =
    "Only folders approved on your computer are available.";
constexpr const char* kFolderAccessRemoved =
    "File and folder access was removed. On your computer, open Preferences > Devices and click "
    "Choose "
    "Folders for this device, then Refresh on mobile.";
constexpr const char* kFolderAccessUnavailable =
    "Your approved folders are unavailable. Connect their drive or choose folders again in "
    "Preferences > Devices on your computer.";

// A missing path counts as outside, so callers may treat true as proof that the path has a value.
bool folderApprovalInside(const std::optional<std::string>& path,
                          const std::vector<std::string>& roots) {
    return path && pathIsWithinApprovedRoots(*path, roots);
}

// A report goes to a device only when the device may see every folder it names.
bool folderApprovalReportInside(const FolderCompareReport& report,
                                const std::vector<std::string>& roots) {
    // A report that lacks either root is withheld as well.
    if (!folderApprovalInside(report.captureRootPath, roots) ||
        !folderApprovalInside(report.outputRootPath, roots)) {
        return false;
    }
    // One row outside the roots withholds the whole report, not just that row. A row without an
    // output folder passes on its capture folder alone, and a report with no rows passes on its
    // two roots.
    return std::ranges::all_of(report.rows, [&](const FolderCompareRow& row) {
        return pathIsWithinApprovedRoots(row.captureFolderPath, roots) &&
               (!row.outputFolderPath || pathIsWithinApprovedRoots(*row.outputFolderPath, roots));
    });
}

}  // namespace

OrvoHelperClientDevice helperClientDevice(const HelperDeviceAuthorization& authorization) {
    return OrvoHelperClientDevice{.id = authorization.deviceID,
                                  .name = authorization.deviceName,
                                  .platform = authorization.platform,
                                  .authorizationToken = authorization.authorizationToken};
}

// A folder state with the lease it was built on, for the listing that follows ("approved"
// only).
struct HelperFolderApprovalController::BuiltState {
    OrvoHelperFolderCompareState state;
    // Empty on each return before "approved", so callers test this to learn whether folders may be
    // listed.
    std::optional<HelperFolderAccessLease> lease;
};

HelperFolderApprovalController::HelperFolderApprovalController(
    const WorkspaceContext& context, mobile::HelperFolderApprovalCoordinator& coordinator,
    HelperFolderGrants& grants, HelperFolderApprovalHooks hooks)
    : context_(context), coordinator_(coordinator), grants_(grants), hooks_(std::move(hooks)) {}

HelperFolderApprovalController::~HelperFolderApprovalController() = default;

// Passing nullopt erases the device's message. A change is announced only when the stored text
// really differs: setting the same text twice announces once, and erasing a missing entry
// announces nothing. Callers run the folderAccessChanged hook themselves.
void HelperFolderApprovalController::setMessage(const std::string& deviceID,
                                                std::optional<std::string> message) {
    auto& messages = state_.folderAccessMessages;
    const auto found = messages.find(deviceID);
    if (!message) {
        if (found != messages.end()) {
            messages.erase(found);
            context_.announceChange();
        }
        return;
    }
    if (found == messages.end() || found->second != *message) {
        messages[deviceID] = std::move(*message);
        context_.announceChange();
    }
}

void HelperFolderApprovalController::requestHelperFolderApproval(
    const OrvoHelperClientDevice& device) {
    // Clears the text of an earlier request first; otherwise "cancelled" could still be shown
    // beside the new pending request.
    setMessage(device.id, std::nullopt);
    // Taken before the request starts, so that a change to the grants while the user is choosing
    // shows up as a different number in the outcome handler.
    const std::uint64_t revision = grants_.rereadRevision();
    const auto result = coordinator_.request(
        device, [this, alive = std::weak_ptr<int>(lifetime_), device, revision](Outcome outcome) {
            // The coordinator may report after this controller has gone; the weak pointer has then
            // expired and the outcome is dropped.
            if (alive.lock()) {
                handleHelperFolderApprovalOutcome(outcome, device, revision);
            }
        });
    using Result = mobile::HelperFolderApprovalCoordinator::RequestResult;
    // Just these two results leave a message. A request that is waiting is seen through the
    // coordinator's isPending when the state is built.
    if (result == Result::busy) {
        setMessage(device.id, kFolderApprovalBusy);
    } else if (result == Result::tooSoon) {
        setMessage(device.id, kFolderApprovalTooSoon);
    }
    hooks_.folderAccessChanged();
}

void HelperFolderApprovalController::handleHelperFolderApprovalOutcome(
    const Outcome& outcome, const OrvoHelperClientDevice& device, std::uint64_t revisionAtRequest) {
    std::string message;
    switch (outcome.kind) {
        case Outcome::Kind::cancelled:
            message = kFolderApprovalCancelled;
            break;
        case Outcome::Kind::timedOut:
            message = kFolderApprovalExpired;
            break;
        case Outcome::Kind::selected:
            // Checked again because choosing takes time. If the revision was 7 at the request and
            // is 8 now, the chosen folders are not saved and the device is told to start over,
            // even if the change concerned something else.
            if (!grants_.isApprovedHelperDevice(device) ||
                grants_.rereadRevision() != revisionAtRequest) {
                message = kFolderApprovalChanged;
            } else if (auto saved = grants_.store().saveGrant(outcome.folders, device); !saved) {
                // The detailed error goes to the log only; the device gets the fixed text.
                log::line("Lumora folder approval failed: " + saved.error());
                message = kFolderApprovalNotSaved;
            } else {
                message = kFolderApprovalSaved;
            }
            break;
    }
    // Stored before the hook runs, so a state built in answer to the hook already carries the
    // outcome.
    setMessage(device.id, std::move(message));
    hooks_.folderAccessChanged();
}

// Unlike a direct request, this one first checks that the device is approved and reports a refusal
// on the status line. A busy or too-soon result still goes into the device's message.
void HelperFolderApprovalController::chooseHelperFolders(const OrvoHelperClientDevice& device) {
    if (!grants_.isApprovedHelperDevice(device)) {
        context_.showStatus("Connect and approve this device before choosing its folders.");
        return;
    }
    requestHelperFolderApproval(device);
}

void HelperFolderApprovalController::removeHelperFolderAccess(const std::string& deviceID) {
    // A failed removal returns before the message and the hook, so the device is not told that
    // access is gone while removing it has failed.
    if (auto removed = grants_.removeGrant(deviceID); !removed) {
        log::line("Lumora could not remove folder access: " + removed.error());
        context_.showStatus("Couldn't remove folder access. Please try again.");
        return;
    }
    setMessage(deviceID, kFolderAccessRemoved);
    hooks_.folderAccessChanged();
    context_.showStatus("Mobile file and folder access removed");
}

// Tests run from the least access to the most, and each return hands back what has been filled in
// so far. The order decides the status: not approved or no grant gives "required", an open request
// "pending", a grant without usable roots "unavailable", and the rest "approved".
HelperFolderApprovalController::BuiltState HelperFolderApprovalController::buildFolderCompareState(
    const std::optional<OrvoHelperClientDevice>& device) {
    BuiltState built{OrvoHelperFolderCompareState::empty(), std::nullopt};
    auto& state = built.state;
    state.folderAccessStatus = "required";
    if (!device || !grants_.isApprovedHelperDevice(*device)) {
        return built;
    }
    // May end an overdue request first; its message is then stored before it is read below.
    const bool pending = coordinator_.isPending(*device);
    // Read after the device check but before the grant check: an unapproved device gets no stored
    // message, while one whose access was removed gets "required" together with the reason.
    if (const auto found = state_.folderAccessMessages.find(device->id);
        found != state_.folderAccessMessages.end()) {
        state.folderAccessMessage = found->second;
    }
    // An open request wins over a grant the device already holds, so its folders are not offered
    // until the request ends.
    if (pending) {
        state.folderAccessStatus = "pending";
        return built;
    }
    if (!grants_.hasValidGrant(*device)) {
        return built;
    }
    auto lease = grants_.lease(*device);
    // The grant is valid but yields no roots. The text replaces any stored message in this state
    // only; the stored one returns once there are roots again.
    if (lease.roots.empty()) {
        state.folderAccessStatus = "unavailable";
        state.folderAccessMessage = kFolderAccessUnavailable;
        return built;
    }
    state.folderAccessStatus = "approved";
    const auto& roots = lease.roots;
    // The session's folder is the fallback for the capture side, and is itself dropped when
    // outside the roots. With the root /Photos, a compare folder /Work/A and a session in
    // /Photos/Job, the capture path sent is /Photos/Job.
    auto defaultCaptureRoot = hooks_.sessionDocumentFolderPath();
    if (!folderApprovalInside(defaultCaptureRoot, roots)) {
        defaultCaptureRoot.reset();
    }
    const auto& compare = hooks_.folderCompare();
    state.defaultCaptureRootPath = defaultCaptureRoot;
    state.captureRootPath = folderApprovalInside(compare.compareCaptureRootPath, roots)
                                ? compare.compareCaptureRootPath
                                : defaultCaptureRoot;
    // The output side has no fallback: outside the roots it keeps the value the empty state gave
    // it.
    if (folderApprovalInside(compare.compareOutputRootPath, roots)) {
        state.outputRootPath = compare.compareOutputRootPath;
    }
    state.selectionResetID = compare.folderCompareSelectionResetID;
    // Needs both paths, so a device that may not see the output folder is not told that a compare
    // is running.
    state.isComparing = state.captureRootPath && state.outputRootPath && compare.isComparingFolders;
    // Moved last because roots refers into this lease; nothing may read roots after this line.
    built.lease = std::move(lease);
    return built;
}

// The lease ends with the temporary here, so this suits callers that need only the state. No
// listing or report is filled in.
OrvoHelperFolderCompareState HelperFolderApprovalController::makeHelperFolderCompareState(
    const std::optional<OrvoHelperClientDevice>& device) {
    return buildFolderCompareState(device).state;
}

// Calls done before returning when there is nothing to list, and otherwise once the background
// listing is in. Callers must be ready for both.
void HelperFolderApprovalController::loadHelperFolderCompareState(
    const std::optional<OrvoHelperClientDevice>& device,
    const std::optional<std::string>& resourcePath, FolderStateDone done) {
    auto built = buildFolderCompareState(device);
    // While a compare runs, the listing and the report are both left out.
    if (!device || !built.lease || built.state.isComparing) {
        done(std::move(built.state));
        return;
    }
    // Can still be empty when the request named no path and no capture folder lies inside the
    // roots; listApprovedFolder is handed the optional as it is.
    const auto target = resourcePath ? resourcePath : built.state.captureRootPath;
    // Copied apart: the lease itself moves into the continuation below.
    auto roots = built.lease->roots;
    // The lease stays open (and is let go on the main loop) until the listing's result is in.
    context_.runInBackground(
        [roots = std::move(roots), target] { return mobile::listApprovedFolder(roots, target); },
        [this, device = *device, lease = std::move(*built.lease),
         done = std::move(done)](std::vector<OrvoHelperFolderNode> nodes) {
            // The grants may have changed while the folders were read: a listing of folders
            // that are no longer approved must not reach the device.
            if (grants_.rereadRevision() != lease.revision ||
                !grants_.isApprovedHelperDevice(device)) {
                done(makeHelperFolderCompareState(device));
                return;
            }
            // Built from the state as it is now: the compare may have moved meanwhile.
            auto now = buildFolderCompareState(device);
            // An unchanged revision is not enough: the roots may have become unavailable, a new
            // request may be open or a compare may have begun. The nodes are dropped then too.
            if (!now.lease || now.state.isComparing) {
                done(std::move(now.state));
                return;
            }
            now.state.availableNodes = std::move(nodes);
            const auto& report = hooks_.folderCompare().folderCompareReport;
            // Tested against the new lease's roots, not those the listing began with. A report
            // that fails is left out without a message.
            if (report && folderApprovalReportInside(*report, now.lease->roots)) {
                now.state.report = OrvoHelperFolderCompareReport::from(*report);
            }
            done(std::move(now.state));
        });
}

}  // namespace lumora
