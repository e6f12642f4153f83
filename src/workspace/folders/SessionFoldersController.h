#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "folders/SessionFolderScan.h"
#include "model/CaptureOneSessionDescriptor.h"
#include "model/FolderCompareReport.h"
#include "model/FolderConfig.h"
#include "model/FolderNode.h"
#include "model/SessionFolderSummary.h"
#include "model/SettingsEnumerations.h"
#include "platform/RunLoop.h"
#include "workspace/folders/HelperFolderAccess.h"

namespace lumora {

class CaptureOneDocuments;
class CaptureOneSessions;
class FolderScanner;
class OrvoStorage;
class WorkspaceContext;
namespace platform {
class Prompter;
}

struct SessionFoldersState {
    // ---- The session's folders
    SessionFolderSummary sessionSummary = SessionFolderSummary::empty();
    FolderConfig folderConfig;
    // No element, or the one root node.
    std::vector<FolderNode> captureTree;
    std::vector<FolderNode> outputTree;
    bool isRefreshingSessionFolders = false;
    std::optional<std::chrono::system_clock::time_point> sessionFolderLastRefreshedAt;
    // The message of the last applied result that did not read the counts.
    std::optional<std::string> sessionFolderRefreshWarning;
    // Seconds from the request to the application of its result.
    std::optional<double> lastFolderRefreshDuration;

    // ---- The folder compare
    std::optional<FolderCompareReport> folderCompareReport;
    bool isComparingFolders = false;
    std::optional<std::string> compareCaptureRootPath;
    std::optional<std::string> compareOutputRootPath;
    bool isFolderComparePopoverOpen = false;
    bool isChoosingCompareFolder = false;
    // Moves on every change of compare state; the views and the mobile snapshot re-read then.
    std::uint64_t folderCompareSyncRevision = 0;
    // A new UUID text at every clear; a device resets its selection on it.
    std::optional<std::string> folderCompareSelectionResetID;
};

// What the folder controller needs of the other features; the strip wires them.
struct SessionFoldersHooks {
    std::function<bool()> hasAssignedSession;
    std::function<std::optional<CaptureOneSessionDescriptor>()> currentSessionDescriptor;
    std::function<int()> selectedSetSlot;
    std::function<bool()> isAnyLockEnabled;
    // The primary strip polling with an assigned session gets the cadence timer.
    std::function<bool()> isPrimary;
    std::function<bool()> isPollingLifecycleActive;
    std::function<FolderRefreshCadence()> folderRefreshCadence;
    // Stores the cadence in the settings and writes them.
    std::function<void(FolderRefreshCadence)> storeFolderRefreshCadence;
    // After every applied result, with the summary's session name.
    std::function<void(const std::string&)> setCameraAliasSessionName;
    // After every applied result that carries select paths.
    std::function<void(const std::vector<std::string>& observedSelectPaths,
                       const CaptureOneSessionDescriptor& session, const SelectFilter& filter)>
        updateWatchFolderReadouts;
    // The mobile helper's grants; none while it has none.
    HelperFolderAccess* helperFolderAccess = nullptr;
};

// Which compare column a folder tree is for.
enum class CompareSide { capture, output };

// The strip's session folders: the refresh of the counts and trees on request and on the
// cadence timer, the folder choice and select filter, the folder compare and Show in Capture
// One. Scans, compares and Capture One checks run on the background executor and come back
// through the run loop; nothing here blocks the main thread.
class SessionFoldersController {
public:
    // Reads folderConfig.json.
    SessionFoldersController(const WorkspaceContext& context, platform::RunLoop& runLoop,
                             OrvoStorage& storage, const FolderScanner& scanner,
                             CaptureOneDocuments& documents, CaptureOneSessions& sessions,
                             platform::Prompter& prompter, SessionFoldersHooks hooks);
    ~SessionFoldersController();
    SessionFoldersController(const SessionFoldersController&) = delete;
    SessionFoldersController& operator=(const SessionFoldersController&) = delete;

    const SessionFoldersState& state() const { return state_; }

    // ---- Refresh
    // A request: ignored without an assigned session; while a scan runs it folds into one
    // rerun after it. A request never makes the running scan stale: only a change of what the
    // scan reads does (the session, the Set, the folder choice, the select filter).
    void refreshSessionFolders(bool allowsRemovableVolumeAccess);
    // The session assignment was removed: a running scan is dropped, nothing reruns.
    void discardRunningFolderRefresh();
    // The session, Set or assignment changed: the compare's default root and a placeholder
    // summary follow the session.
    void syncFolderStateWithSession();
    void setFolderRefreshCadence(FolderRefreshCadence cadence);
    // Rebuilt when polling starts, the cadence changes or the strip becomes the primary one.
    void restartFolderRefreshTimer();
    void stopFolderRefreshTimer();

    // ---- Folder choice and select filter
    void setCaptureFolderPath(std::optional<std::string> path);
    void setOutputFolderPath(std::optional<std::string> path);
    void applySelectFilter(SelectFilter filter);
    // A newly assigned session starts without a select filter; true when that changed it.
    bool updateFolderConfigForAssignedSession();
    // A whole-workspace preset's or Apply All's folder choice, stored.
    void replaceFolderConfig(FolderConfig config);
    // A device's select filter, stored without a status line or a refresh.
    void replaceSelectFilter(SelectFilter filter);
    // Makes the file hold the folder choice the strip shows: the file's own, taken in, or the
    // strip's where the file has none.
    void writeFolderConfig();
    // Takes in the folder choice and select filter another strip or a device wrote; never
    // writes. True when what the strip shows changed.
    bool takeStoredFolderConfig();
    FolderCount selectFilterMetadataCount() const;
    std::optional<int> captureSelectsTotal() const;

    // ---- Compare
    using CompareDone = std::function<void(std::optional<FolderCompareReport>)>;
    // `done` gets the applied report, or none when nothing was applied. A device's compare
    // runs under its folder grant; blank roots from a device change nothing here.
    void compareFolders(std::optional<std::string> captureRoot,
                        std::optional<std::string> outputRoot, bool reopensPopover,
                        std::optional<OrvoHelperClientDevice> clientDevice = {},
                        CompareDone done = {});
    bool clearFolderCompare();
    // The column tree of a folder, read on the calling thread.
    std::vector<FolderNode> compareFolderNodes(const std::string& path) const;
    // The same read in the background; `done` runs on the main loop unless that column's
    // root changed meanwhile.
    void loadCompareFolderNodes(CompareSide side, std::string path,
                                std::function<void(std::vector<FolderNode>)> done);
    void setOpenCaptureOneSessions(const std::vector<CaptureOneSessionDescriptor>& sessions);
    // A column's new root chosen or dropped by the user: that side's root becomes the path,
    // the report is dropped and the revision moves, so nothing shows a report of other roots.
    void chooseCompareRoot(CompareSide side, std::string path);
    // A drop on a compare folder target, already accepted: only a local file URL goes on to the
    // folder check, which runs in the background; an existing folder then becomes that side's
    // root as `chooseCompareRoot` makes it. Anything else changes nothing.
    void dropCompareRoot(CompareSide side, std::string url);
    // The compare popover came up with other folders than last time: a folder refresh with
    // removable-volume access is asked for, and `ready` runs on the main loop 0.08 s later,
    // without waiting for the refresh. Cancel the handle when the caller goes.
    platform::TimerHandle prepareCompareFolders(std::function<void()> ready);
    // The session's document folder, standardized: the compare's default left root.
    std::optional<std::string> sessionDocumentFolderPath() const;
    // Views' writes.
    void setCompareCaptureRootPath(std::optional<std::string> path);
    void setCompareOutputRootPath(std::optional<std::string> path);
    void setFolderComparePopoverOpen(bool open);
    void setChoosingCompareFolder(bool choosing);
    // A device's compare is running: a clear is refused meanwhile.
    bool hasHelperFolderCompareTask() const { return helperCompareCount_ > 0; }
    // A device's folder access or its message for the phone changed: the sync revision moves, so
    // the devices ask for their folder state again.
    void noteFolderAccessChanged() { bumpCompareRevision(); }

    // ---- Show in Capture One
    using ShowDone = std::function<void(const std::string& status)>;
    // A user's request shows the "Session Not Active" alert when the path is not in Capture
    // One's front session; a device's request (`fromDevice`) only gets the status text.
    void showFolderInCaptureOne(std::string path, bool fromDevice = false, ShowDone done = {});
    void showFileInCaptureOne(std::string path, bool fromDevice = false, ShowDone done = {});
    // Blocks on Capture One: background work only.
    bool isPathInActiveCaptureOneSession(std::string_view path) const;
    void presentSessionNotActiveAlert();

private:
    struct RefreshRequest {
        std::uint64_t generation = 0;
        int selectedSetSlot = 0;
        std::optional<CaptureOneSessionDescriptor> session;
        double startedAt = 0;
    };

    void startRefresh(bool allowsRemovableVolumeAccess);
    void applyFolderRefreshResult(const RefreshRequest& request, FolderRefreshResult result);
    bool isStillCurrentSession(const std::optional<CaptureOneSessionDescriptor>& session) const;
    // Both strips and the devices write the one file: an edit starts from the file (the
    // strip's copy when there is none readable), changes only what it edits, is written when
    // that changed the file, and is what the strip shows from then on. True when what the
    // strip shows changed; the write's error when the file refused the edit, which the strip
    // then does not show.
    std::expected<bool, std::string> storeFolderConfig(
        const std::function<void(FolderConfig&)>& edit);
    // The same for a user's choice named `what`: false, said on the strip, when refused.
    bool storeFolderChoice(const std::function<void(FolderConfig&)>& edit, std::string_view what);
    bool showFolderConfig(FolderConfig config);
    void folderInputsChanged();
    void bumpCompareRevision();
    void finishCompare(bool fromDevice);
    enum class ShowKind { folder, file };
    void showInCaptureOne(ShowKind kind, std::string path, bool fromDevice, ShowDone done);

    const WorkspaceContext& context_;
    platform::RunLoop& runLoop_;
    OrvoStorage& storage_;
    const FolderScanner& scanner_;
    CaptureOneDocuments& documents_;
    CaptureOneSessions& sessions_;
    platform::Prompter& prompter_;
    SessionFoldersHooks hooks_;
    SessionFoldersState state_;

    platform::TimerHandle folderRefreshTimer_;
    bool pendingFolderRefreshRequested_ = false;
    bool pendingFolderRefreshAllowsRemovableVolumeAccess_ = false;
    std::uint64_t folderRefreshRequestGeneration_ = 0;
    std::optional<std::string> folderCompareDefaultRootPath_;
    std::vector<std::string> sessionFolderRoots_;
    int runningCompareCount_ = 0;
    int helperCompareCount_ = 0;
};

// "Manual", "20 sec", "60 sec".
std::string_view folderRefreshCadenceLabel(FolderRefreshCadence cadence);

}  // namespace lumora
