#pragma once

#include <any>
#include <expected>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "model/CaptureOneSessionDescriptor.h"
#include "model/SettingsEnumerations.h"
#include "model/SlotMap.h"
#include "platform/RunLoop.h"
#include "workspace/DockViewModelRole.h"

namespace lumora {

class CaptureOneService;
class OrvoStorage;
class SetsController;
class SettingsController;
class WorkspaceContext;
namespace platform {
class NotificationCenter;
}

struct SessionBindingState {
    // Workspace -> the Capture One session it works in.
    SlotMap<CaptureOneSessionAssignment> sessionAssignments;
    std::vector<CaptureOneSessionDescriptor> openCaptureOneSessions;
};

// What the session binding needs of the polling, the cameras and the Lock, and the reactions
// to a binding that changed; the strip wires them.
struct SessionBindingHooks {
    // The strip polls Capture One (its polling lifecycle runs and the session mode reads).
    std::function<bool()> isPolling;
    // The polling lifecycle has been started (and not stopped) on this strip.
    std::function<bool()> isPollingLifecycleActive;
    std::function<bool()> isRefreshingLiveSettings;
    // Restarts the polling timers, which follow the bindings.
    std::function<void()> startPolling;
    std::function<bool(int workspace)> hasCameraAssignment;
    // Drops the workspace's camera and the Locks of its Sets.
    std::function<void(int workspace)> releaseCamera;
    std::function<void(const CaptureOneSessionDescriptor& session, int workspace)>
        refreshCameraList;
    // A workspace's session changed: its camera's cached values are stale.
    std::function<void(int workspace)> forgetCameraValues;
    // This strip's own session changed: the live reading and the Lock start over.
    std::function<void()> onOwnSessionChanged;
    // The refreshes after this strip's session changed (or went).
    std::function<void()> refreshAfterSessionChange;
    // The session mode changed: the camera and the live values are read again.
    std::function<void()> onSessionWorkflowModeChanged;
    // A new session is bound: true when the folder configuration changed for it.
    std::function<bool()> updateFolderConfigForAssignedSession;
    std::function<void()> refreshSessionFolders;
    // Every new list of open sessions (the folder compare follows their folders).
    std::function<void(const std::vector<CaptureOneSessionDescriptor>&)> onOpenSessionsChanged;
};

// Which Capture One session each workspace works in: the open sessions as Capture One lists
// them, the bindings stored for both strips, their reconciliation when sessions open, close
// or are renamed, and the session mode (single session or Vura Zezarud).
class SessionBindingController {
public:
    // `sender` is the strip the mode notification names as its object.
    SessionBindingController(const WorkspaceContext& context, OrvoStorage& storage,
                             CaptureOneService& captureOneService,
                             platform::NotificationCenter& notificationCenter,
                             SettingsController& settings, SetsController& sets,
                             const DockViewModelRole& role, SessionBindingHooks hooks,
                             std::any sender);
    ~SessionBindingController();

    const SessionBindingState& state() const { return state_; }

    std::optional<CaptureOneSessionAssignment> currentSessionAssignment() const;
    std::optional<CaptureOneSessionDescriptor> currentSessionDescriptor() const;
    std::optional<CaptureOneSessionDescriptor> sessionDescriptor(int workspace) const;
    std::optional<int> assignedWorkspace(const CaptureOneSessionDescriptor& session) const;
    std::string sessionUnavailableMessage() const;

    void assignSession(const CaptureOneSessionDescriptor& session,
                       std::optional<int> workspace = std::nullopt);
    void clearSessionAssignment(std::optional<int> workspace = std::nullopt);
    // Bindings taken from elsewhere (the stored file, a loaded preset), with the reactions of
    // a change; the caller stores them when it must.
    void replaceSessionAssignments(SlotMap<CaptureOneSessionAssignment> assignments);
    std::expected<void, std::string> writeSessionAssignments();
    // Only workspaces 1 and 2 exist; bindings stored for any other are dropped.
    void pruneRestoredAssignments();
    void setSessionWorkflowMode(SessionWorkflowMode mode);
    // Calls back on the main thread with workspace 2's selected Set.
    void prepareSecondSessionWorkspace(std::function<void(int)> completion);
    void setOpenCaptureOneSessions(std::vector<CaptureOneSessionDescriptor> sessions);

    // Polling of the open sessions: the identity timer (primary strip only) and the reads.
    void restartOpenSessionIdentityTimer();
    void stopOpenSessionIdentityTimer();
    bool hasOpenSessionIdentityTimer() const { return openSessionIdentityTimer_.isActive(); }
    // Reads the open sessions on the next turn of the run loop, unless a read is under way.
    void startOpenSessionRefresh(bool forceRefresh);
    bool isRefreshingOpenCaptureOneSessions() const { return isRefreshingOpenCaptureOneSessions_; }
    // A list of the open sessions read elsewhere (the mobile helper's): stored, the bindings
    // reconciled, and the refreshes run when this workspace's binding changed or when forced.
    void applyOpenSessions(const std::vector<CaptureOneSessionDescriptor>& sessions,
                           bool forceRefresh);

private:
    void checkOpenSessionIdentities();
    void refreshOpenCaptureOneSessions(bool forceRefresh);
    std::set<int> reconcileSessionAssignments(
        const std::vector<CaptureOneSessionDescriptor>& sessions);
    int workspaceNumber() const { return lumora::workspaceNumber(role_); }
    void publishAssignments(SlotMap<CaptureOneSessionAssignment> assignments);
    void sessionAssignmentsDidChange(const SlotMap<CaptureOneSessionAssignment>& previous);

    const WorkspaceContext& context_;
    OrvoStorage& storage_;
    CaptureOneService& captureOneService_;
    platform::NotificationCenter& notificationCenter_;
    SettingsController& settings_;
    SetsController& sets_;
    const DockViewModelRole& role_;
    SessionBindingHooks hooks_;
    std::any sender_;
    SessionBindingState state_;
    platform::TimerHandle openSessionIdentityTimer_;
    bool isCheckingOpenSessionIdentities_ = false;
    bool isRefreshingOpenCaptureOneSessions_ = false;
};

// The stored bindings re-matched to the sessions open now; bindings whose session is not open
// are left out.
SlotMap<CaptureOneSessionAssignment> matchSessionAssignments(
    const SlotMap<CaptureOneSessionAssignment>& stored,
    const std::vector<CaptureOneSessionDescriptor>& openSessions);

}  // namespace lumora
