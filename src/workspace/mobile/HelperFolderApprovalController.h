#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "mobile/grants/HelperFolderApprovalCoordinator.h"
#include "mobile/wire/OrvoHelperClientDevice.h"
#include "mobile/wire/OrvoHelperFolderCompareState.h"
#include "model/HelperDeviceAuthorization.h"

namespace lumora {

class HelperFolderGrants;
class WorkspaceContext;
struct SessionFoldersState;

struct HelperFolderApprovalState {
    // Per device ID, the last folder-access message meant for the phone; it reaches the phone
    // in its next folder state. Memory only: empty after a restart.
    std::map<std::string, std::string> folderAccessMessages;
};

// What the folder approval reads of the rest of the strip.
struct HelperFolderApprovalHooks {
    // The folder compare: its roots, whether one runs, its report and selection reset.
    std::function<const SessionFoldersState&()> folderCompare;
    // The assigned session's document folder, standardized; the compare's default capture root.
    std::function<std::optional<std::string>()> sessionDocumentFolderPath;
    // A device's folder access or its message changed: the folder compare's sync revision moves
    // (announced), so the phones ask for their folder state again.
    std::function<void()> folderAccessChanged;
};

// The strip's side of the mobile devices' folder approval: asking the process's one approval
// coordinator for a device, turning the answer into a grant and a message for the phone,
// removing a grant, and the folder state a device receives (its access status, the compare
// roots, the listing of its approved folders and the compare report it may see). Main thread;
// the listing runs on the background executor.
class HelperFolderApprovalController {
public:
    using Outcome = mobile::HelperFolderApprovalCoordinator::Outcome;
    using FolderStateDone = std::function<void(OrvoHelperFolderCompareState)>;

    HelperFolderApprovalController(const WorkspaceContext& context,
                                   mobile::HelperFolderApprovalCoordinator& coordinator,
                                   HelperFolderGrants& grants, HelperFolderApprovalHooks hooks);
    ~HelperFolderApprovalController();
    HelperFolderApprovalController(const HelperFolderApprovalController&) = delete;
    HelperFolderApprovalController& operator=(const HelperFolderApprovalController&) = delete;

    const HelperFolderApprovalState& state() const { return state_; }
    const std::map<std::string, std::string>& folderAccessMessages() const {
        return state_.folderAccessMessages;
    }

    // A device's `requestFolderAccess`: opens the chooser for it, or leaves the reason it was
    // not opened (another device's chooser is up, asked again too soon) as its message.
    void requestHelperFolderApproval(const OrvoHelperClientDevice& device);
    // The end of an approval asked for by this strip; `revisionAtRequest` is the grant file's
    // revision when it was asked for.
    void handleHelperFolderApprovalOutcome(const Outcome& outcome,
                                           const OrvoHelperClientDevice& device,
                                           std::uint64_t revisionAtRequest);
    // Choose Folders... of a device's row in the preferences: an approval for an approved
    // device, else a status line saying it must connect first.
    void chooseHelperFolders(const OrvoHelperClientDevice& device);
    // The preferences' remove button, and the first step of forgetting a device.
    void removeHelperFolderAccess(const std::string& deviceID);

    // The device's folder state without listing and without report.
    OrvoHelperFolderCompareState makeHelperFolderCompareState(
        const std::optional<OrvoHelperClientDevice>& device);
    // The same with the listing of the approved folders (down to `resourcePath`, else to the
    // capture root) and the compare report when every folder in it is approved. The listing
    // runs in the background; `done` runs on the main run loop with the state as it is then
    // (before this returns when there is nothing to list), and not at all once the strip is
    // gone.
    void loadHelperFolderCompareState(const std::optional<OrvoHelperClientDevice>& device,
                                      const std::optional<std::string>& resourcePath,
                                      FolderStateDone done);

private:
    struct BuiltState;
    BuiltState buildFolderCompareState(const std::optional<OrvoHelperClientDevice>& device);
    void setMessage(const std::string& deviceID, std::optional<std::string> message);

    const WorkspaceContext& context_;
    mobile::HelperFolderApprovalCoordinator& coordinator_;
    HelperFolderGrants& grants_;
    HelperFolderApprovalHooks hooks_;
    HelperFolderApprovalState state_;
    // An approval answered after this strip is gone must not reach it.
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

// The device a stored approval describes, as the preferences' device rows ask for it.
OrvoHelperClientDevice helperClientDevice(const HelperDeviceAuthorization& authorization);

}  // namespace lumora
