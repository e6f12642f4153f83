// The folder commands of the mobile helper: the device's approved folders as it browses and
// compares them, and showing one of their folders or files in Capture One.

#include "folders/ApprovedRoots.h"
#include "model/TrimmedText.h"
#include "workspace/DockViewModel.h"
#include "workspace/WorkspaceContext.h"
#include "workspace/mobile/HelperCommandDispatcher.h"

namespace lumora {

namespace {

// Shared by folderCompareState and runFolderCompare, so the phone reads the same text whether it
// asks about a running compare or starts one.
constexpr const char* kFolderCommandsComparing = "Comparing folders...";
constexpr const char* kFolderCommandsNotApproved =
    "That location has not been approved for this device.";

}  // namespace

// Needs clientDevice to be set, since it is dereferenced untested. The answer may go out before
// this returns: the load calls back at once when it has no lease or a compare is running, and
// otherwise after a background listing. It is sent as a success even when access is not approved;
// the phone reads that from the state.
void HelperCommandDispatcher::folderCompareState(const OrvoHelperRequest& request,
                                                 const ReplyHandle& reply) {
    strip_.helperFolderApproval().loadHelperFolderCompareState(
        *request.clientDevice, request.resourcePath,
        whileAlive([this, request, reply](OrvoHelperFolderCompareState state) {
            // Read when the load reports, because a compare may start or end during the listing.
            // This is the strip's own flag: it can be true while the state's isComparing is false,
            // as when the output folder lies outside the device's folders.
            const bool comparing = strip_.folders().state().isComparingFolders;
            reply->send(folderReply(
                request, true, comparing ? kFolderCommandsComparing : "Folder comparison ready",
                std::move(state)));
        }));
}

void HelperCommandDispatcher::requestFolderAccess(const OrvoHelperRequest& request,
                                                  const ReplyHandle& reply) {
    auto& approval = strip_.helperFolderApproval();
    // Whatever the request gave (shown, busy, too soon), the phone reads it in the state.
    approval.requestHelperFolderApproval(*request.clientDevice);
    // Built after the request, so the state already holds its effect: "pending", or the busy or
    // too-soon text as its access message.
    reply->send(folderReply(request, true, "Choose and approve folders on your computer.",
                            approval.makeHelperFolderCompareState(*request.clientDevice)));
}

void HelperCommandDispatcher::runFolderCompare(const OrvoHelperRequest& request,
                                               const ReplyHandle& reply) {
    const auto& device = *request.clientDevice;
    auto& approval = strip_.helperFolderApproval();
    // A path the request lacks and one for which trimmedNonEmpty gives nothing both end as nullopt
    // and meet the same refusal below.
    const auto capture = request.compareCaptureRootPath
                             ? trimmedNonEmpty(*request.compareCaptureRootPath)
                             : std::optional<std::string>();
    const auto output = request.compareOutputRootPath
                            ? trimmedNonEmpty(*request.compareOutputRootPath)
                            : std::optional<std::string>();
    // Refused, but with a listing where one can be made: passing no path makes the load list the
    // state's capture root, so the phone has folders to choose from.
    if (!capture || !output) {
        approval.loadHelperFolderCompareState(
            device, std::nullopt,
            whileAlive([this, request, reply](OrvoHelperFolderCompareState state) {
                reply->send(folderReply(request, false, "Choose both folders before comparing",
                                        std::move(state)));
            }));
        return;
    }
    // Held until the answer is built; the compare takes its own.
    const auto lease = strip_.helperFolderGrants().lease(device);
    // The trimmed strings tested here are the ones handed to the compare below. One folder inside
    // the roots and one outside refuses the whole request.
    if (!pathIsWithinApprovedRoots(*capture, lease.roots) ||
        !pathIsWithinApprovedRoots(*output, lease.roots)) {
        const std::string message =
            "On your computer, open Preferences > Devices and click Choose Folders for this device "
            "to "
            "approve the comparison folders. Then Refresh on mobile.";
        auto state = approval.makeHelperFolderCompareState(device);
        // Set on this copy only. The controller's stored messages stay as they are, so the next
        // state built for the device does not repeat it.
        state.folderAccessMessage = message;
        return reply->send(folderReply(request, false, message, std::move(state)));
    }
    auto& folders = strip_.folders();
    // A compare already under way keeps its folders. A second request then changes nothing, even
    // if it names other folders, and still gets the "Comparing folders..." answer below.
    if (!folders.state().isComparingFolders && !folders.hasHelperFolderCompareTask()) {
        folders.chooseCompareRoot(CompareSide::capture, *capture);
        folders.chooseCompareRoot(CompareSide::output, *output);
        folders.setFolderComparePopoverOpen(false);
        // Not waited for: the phone learns the result from its next folder state or snapshot.
        folders.compareFolders(capture, output, false, device);
    }
    // Built after the roots were chosen, since the state takes its capture and output paths from
    // the compare's current ones.
    reply->send(folderReply(request, true, kFolderCommandsComparing,
                            approval.makeHelperFolderCompareState(device)));
}

void HelperCommandDispatcher::clearFolderCompare(const OrvoHelperRequest& request,
                                                 const ReplyHandle& reply) {
    const auto& device = *request.clientDevice;
    auto& approval = strip_.helperFolderApproval();
    // Only "approved" may clear. A device that holds a grant but has asked for folders again is
    // "pending", so it is refused until that request ends.
    if (approval.makeHelperFolderCompareState(device).folderAccessStatus != "approved") {
        return reply->send(
            folderReply(request, false,
                        "On your computer, open Preferences > Devices and click Choose "
                        "Folders for this device, then "
                        "Refresh on mobile.",
                        approval.makeHelperFolderCompareState(device)));
    }
    // Tried before the status line is touched, so a refused clear leaves the strip's status as it
    // was.
    if (!strip_.folders().clearFolderCompare()) {
        return reply->send(folderReply(request, false,
                                       "Wait for the current comparison to finish before clearing.",
                                       approval.makeHelperFolderCompareState(device)));
    }
    context_.showStatus("Folder comparison cleared");
    reply->send(folderReply(request, true, context_.statusMessage(),
                            approval.makeHelperFolderCompareState(device)));
}

void HelperCommandDispatcher::showInCaptureOne(const OrvoHelperRequest& request,
                                               const ReplyHandle& reply) {
    // The callback below keeps a copy of this lease, so access is held until Capture One's work
    // reports and not just until this method returns.
    const auto lease = strip_.helperFolderGrants().lease(*request.clientDevice);
    const auto trimmed = request.resourcePath ? trimmedNonEmpty(*request.resourcePath)
                                              : std::optional<std::string>();
    // The path is used trimmed, so the trimmed path must lie inside as well: "/root/.. " holds
    // no ".." component as sent, but trimmed it names the folder above the root.
    if (!request.resourcePath || !trimmed ||
        !pathIsWithinApprovedRoots(*request.resourcePath, lease.roots) ||
        !pathIsWithinApprovedRoots(*trimmed, lease.roots)) {
        return reply->send(bareReply(request, false, kFolderCommandsNotApproved));
    }
    // The callback's own argument is unused: statusReply reads the status line at the moment the
    // work reports.
    auto done = whileAlive(
        [this, request, reply, lease](const std::string&) { reply->send(statusReply(request)); });
    auto& folders = strip_.folders();
    // Any other command routed here is taken as a file, so a new folder command needs its own
    // test.
    if (request.command == OrvoHelperCommand::showCompareFolderInCaptureOne) {
        folders.showFolderInCaptureOne(*trimmed, true, std::move(done));
    } else {
        folders.showFileInCaptureOne(*trimmed, true, std::move(done));
    }
}

}  // namespace lumora
