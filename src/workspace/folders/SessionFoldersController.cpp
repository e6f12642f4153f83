/*
 * Keeps a workspace's folder state: it scans the session's folder trees, stores the folder choices
 * and select filter, compares a capture root with an output root, and opens paths in Capture One.
 * Scans, compares and Capture One browsing get their inputs copied and go through
 * context_.runInBackground; a second callback then publishes the outcome into state_. Refreshes
 * and compares first check that the outcome still fits the current session and inputs, and drop it
 * if not. Config edits are written to storage before they are shown, and a changed config moves
 * the generation number that makes a running scan stale. One refresh runs at a time and later
 * requests fold into one rerun, while compares may overlap and are counted.
 */
#include "workspace/folders/SessionFoldersController.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <utility>

#include "captureone/documents/CaptureOneDocuments.h"
#include "captureone/documents/CaptureOneSessions.h"
#include "folders/ApprovedRoots.h"
#include "folders/FolderPaths.h"
#include "folders/FolderScanner.h"
#include "folders/SelectMatching.h"
#include "model/TrimmedText.h"
#include "model/Uuid.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "references/DroppedFileURL.h"
#include "storage/OrvoStorage.h"
#include "storage/OrvoStorageValues.h"
#include "workspace/StorageFailureText.h"
#include "workspace/WorkspaceContext.h"

namespace lumora {

namespace {

// Serves as status line, alert text and the answer handed to the caller, so all three read the
// same.
constexpr const char* sessionNotActiveText = "Current session folder is not active in Capture One.";

// Folds an absent text and one that trims to nothing into the same nullopt, so callers have a
// single "no path" case to test.
std::optional<std::string> trimmed(const std::optional<std::string>& text) {
    return text ? trimmedNonEmpty(*text) : std::nullopt;
}

// A missing path counts as outside the lease, so an absent root is refused rather than let
// through.
bool isInsideLease(const std::optional<std::string>& path, const HelperFolderAccessLease& lease) {
    return path && pathIsWithinApprovedRoots(*path, lease.roots);
}

}  // namespace

std::string_view folderRefreshCadenceLabel(FolderRefreshCadence cadence) {
    switch (cadence) {
        case FolderRefreshCadence::manual:
            return "Manual";
        case FolderRefreshCadence::twentySeconds:
            return "20 sec";
        case FolderRefreshCadence::sixtySeconds:
            return "60 sec";
    }
    // Reached only by a value outside the enumerators, for instance one cast from a number; it
    // reads as manual.
    return "Manual";
}

SessionFoldersController::SessionFoldersController(
    const WorkspaceContext& context, platform::RunLoop& runLoop, OrvoStorage& storage,
    const FolderScanner& scanner, CaptureOneDocuments& documents, CaptureOneSessions& sessions,
    platform::Prompter& prompter, SessionFoldersHooks hooks)
    : context_(context),
      runLoop_(runLoop),
      storage_(storage),
      scanner_(scanner),
      documents_(documents),
      sessions_(sessions),
      prompter_(prompter),
      hooks_(std::move(hooks)) {
    // With no readable stored config the controller starts from a default one; nothing is written
    // at this point.
    state_.folderConfig =
        storage_.readStoredValue<FolderConfig>(storage_.folderConfigURL()).value_or(FolderConfig{});
}

SessionFoldersController::~SessionFoldersController() {
    // The timer's callback holds this, so it must not fire once the controller is gone.
    folderRefreshTimer_.cancel();
}

// ---- Refresh

void SessionFoldersController::refreshSessionFolders(bool allowsRemovableVolumeAccess) {
    // A request without an assigned session is dropped, not queued.
    if (!hooks_.hasAssignedSession()) {
        return;
    }
    // Requests made during a scan fold into one follow-up, and removable-volume access is granted
    // to it if one of them asked for it. Requests with false, true and false lead to a single
    // rerun with true.
    if (state_.isRefreshingSessionFolders) {
        pendingFolderRefreshRequested_ = true;
        pendingFolderRefreshAllowsRemovableVolumeAccess_ =
            pendingFolderRefreshAllowsRemovableVolumeAccess_ || allowsRemovableVolumeAccess;
        return;
    }
    startRefresh(allowsRemovableVolumeAccess);
}

// Expects that no scan is running; refreshSessionFolders checks this. The flag goes up before the
// job starts, so a further request is queued instead of starting a second scan.
void SessionFoldersController::startRefresh(bool allowsRemovableVolumeAccess) {
    context_.publish(state_, &SessionFoldersState::isRefreshingSessionFolders, true);
    // Records what must still hold when the result arrives. The start time comes from uptime, not
    // the wall clock, because it is used to measure a duration.
    const RefreshRequest request{.generation = folderRefreshRequestGeneration_,
                                 .selectedSetSlot = hooks_.selectedSetSlot(),
                                 .session = hooks_.currentSessionDescriptor(),
                                 .startedAt = context_.clock().uptime()};
    // The background job reads this copy and not state_, so edits made during the scan can't mix
    // old and new inputs in one result.
    FolderRefreshSnapshot snapshot{.folderConfig = state_.folderConfig,
                                   .session = request.session,
                                   .previousSummary = state_.sessionSummary,
                                   .previousCaptureTree = state_.captureTree,
                                   .previousOutputTree = state_.outputTree,
                                   .allowsRemovableVolumeAccess = allowsRemovableVolumeAccess,
                                   .isLockEnabled = hooks_.isAnyLockEnabled()};
    // The scanner, documents and sessions are captured by reference and must stay alive until the
    // scan has finished.
    context_.runInBackground(
        [&scanner = scanner_, &documents = documents_, &sessions = sessions_,
         snapshot = std::move(snapshot)] {
            return scanSessionFolders(snapshot, scanner, documents, sessions);
        },
        [this, request](FolderRefreshResult result) {
            applyFolderRefreshResult(request, std::move(result));
        });
}

// Two absent sessions count as the same one, while an absent and a present session differ. When
// both are present, isSameSession decides.
bool SessionFoldersController::isStillCurrentSession(
    const std::optional<CaptureOneSessionDescriptor>& session) const {
    const auto current = hooks_.currentSessionDescriptor();
    if (!session || !current) {
        return !session && !current;
    }
    return session->isSameSession(*current);
}

// Publishes a result that is still current. For a stale one it skips the publishing but still
// lowers the refreshing flag and handles the rerun; otherwise refreshing would stay blocked for
// good.
void SessionFoldersController::applyFolderRefreshResult(const RefreshRequest& request,
                                                        FolderRefreshResult result) {
    // The generation catches changed folder inputs, the other two tests a switched Set or session.
    // A scan started at generation 4 is dropped if a filter edit has moved the counter on before
    // it ends.
    const bool current = request.generation == folderRefreshRequestGeneration_ &&
                         request.selectedSetSlot == hooks_.selectedSetSlot() &&
                         isStillCurrentSession(request.session);
    if (current) {
        // Both names are copied here because the next publish replaces the old summary and moves
        // the new one out of the result.
        const auto oldName = state_.sessionSummary.sessionName;
        const auto newName = result.summary.sessionName;
        context_.publish(state_, &SessionFoldersState::sessionSummary, std::move(result.summary));
        // Compare roots picked under another session name don't carry over to the new one.
        if (newName != oldName) {
            context_.publish(state_, &SessionFoldersState::compareCaptureRootPath,
                             std::optional<std::string>{});
            context_.publish(state_, &SessionFoldersState::compareOutputRootPath,
                             std::optional<std::string>{});
        }
        if (hooks_.setCameraAliasSessionName) {
            hooks_.setCameraAliasSessionName(newName);
        }
        context_.publish(state_, &SessionFoldersState::captureTree, std::move(result.captureTree));
        context_.publish(state_, &SessionFoldersState::outputTree, std::move(result.outputTree));
        // A message from the scan takes precedence. Without one, "Folders updated" replaces the
        // status line only if it still shows this controller's own last warning, so other messages
        // stay. This must run before the warning is reset below, since it reads the old one.
        if (const auto message = trimmed(result.statusMessage)) {
            context_.showStatus(*message);
        } else if (state_.sessionFolderRefreshWarning &&
                   context_.statusMessage() == *state_.sessionFolderRefreshWarning) {
            context_.showStatus("Folders updated");
        }
        context_.publish(state_, &SessionFoldersState::lastFolderRefreshDuration,
                         std::optional(context_.clock().uptime() - request.startedAt));
        // Only a fresh result moves the last refresh time. Otherwise the earlier time stays, and
        // the scan's message, if there is one, becomes the warning.
        if (result.isFresh) {
            context_.publish(state_, &SessionFoldersState::sessionFolderRefreshWarning,
                             std::optional<std::string>{});
            context_.publish(state_, &SessionFoldersState::sessionFolderLastRefreshedAt,
                             std::optional(context_.clock().now()));
        } else {
            context_.publish(state_, &SessionFoldersState::sessionFolderRefreshWarning,
                             result.statusMessage);
        }
        // The filter in state_ is the one the scan used, since a changed config would have moved
        // the generation and made this result stale.
        if (result.observedSelectPaths && request.session && hooks_.updateWatchFolderReadouts) {
            hooks_.updateWatchFolderReadouts(*result.observedSelectPaths, *request.session,
                                             state_.folderConfig.selectFilter);
        }
    }
    // Must go down before the rerun below: with the flag still up, refreshSessionFolders would
    // only queue the request and nothing would start it.
    context_.publish(state_, &SessionFoldersState::isRefreshingSessionFolders, false);
    // Takes the queued request and clears it in one step, so requests made during the rerun start
    // from an empty queue.
    const bool pending = std::exchange(pendingFolderRefreshRequested_, false);
    const bool pendingAccess =
        std::exchange(pendingFolderRefreshAllowsRemovableVolumeAccess_, false);
    // A moved generation is enough for a rerun even if nobody asked for one, because the dropped
    // scan used old inputs. Such a rerun has no removable-volume access unless a queued request
    // asked for it.
    if (pending || request.generation != folderRefreshRequestGeneration_) {
        refreshSessionFolders(pendingAccess);
    }
}

// Makes the result of a running scan stale. It starts no scan itself: the stale scan's end does
// that, or the caller asks for a refresh.
void SessionFoldersController::folderInputsChanged() {
    ++folderRefreshRequestGeneration_;
}

// The running scan isn't stopped, but its result will be dropped. Queued requests are forgotten,
// access flag included; when the old scan ends, the moved generation still leads to a new one if a
// session is assigned.
void SessionFoldersController::discardRunningFolderRefresh() {
    folderInputsChanged();
    pendingFolderRefreshRequested_ = false;
    pendingFolderRefreshAllowsRemovableVolumeAccess_ = false;
}

// Brings the shown state in line with the current session at once, without touching the disk for
// counts. A later refresh fills in the real summary and trees.
void SessionFoldersController::syncFolderStateWithSession() {
    const auto session = hooks_.currentSessionDescriptor();
    const auto defaultRoot = FolderScanner::standardizedDocumentFolderPath(session);
    // The compare is reset only when the session's document folder moved, so roots the user picked
    // survive repeated calls for the same session. The capture side starts at the new folder and
    // the output side starts empty.
    if (defaultRoot != folderCompareDefaultRootPath_) {
        folderCompareDefaultRootPath_ = defaultRoot;
        context_.publish(state_, &SessionFoldersState::compareCaptureRootPath, defaultRoot);
        context_.publish(state_, &SessionFoldersState::compareOutputRootPath,
                         std::optional<std::string>{});
        context_.publish(state_, &SessionFoldersState::folderCompareReport,
                         std::optional<FolderCompareReport>{});
        bumpCompareRevision();
    }
    const auto& shown = state_.sessionSummary;
    // With the same name and the same three paths, the shown summary already belongs to this
    // session, and its counts and trees are kept.
    if (session && shown.sessionName == session->sessionName &&
        shown.capturePath == session->capturePath && shown.selectsPath == session->selectsPath &&
        shown.outputPath == session->outputPath) {
        return;
    }
    // Starting from an empty summary keeps the previous session's counts from showing under the
    // new session's name.
    auto placeholder = SessionFolderSummary::empty();
    if (session) {
        placeholder.sessionName = session->sessionName;
        placeholder.capturePath = session->capturePath;
        placeholder.selectsPath = session->selectsPath;
        placeholder.outputPath = session->outputPath;
    } else {
        placeholder.sessionName = "Select Session";
    }
    context_.publish(state_, &SessionFoldersState::sessionSummary, std::move(placeholder));
    context_.publish(state_, &SessionFoldersState::sessionFolderRefreshWarning,
                     std::optional<std::string>{});
    context_.publish(state_, &SessionFoldersState::sessionFolderLastRefreshedAt,
                     std::optional<std::chrono::system_clock::time_point>{});
    context_.publish(state_, &SessionFoldersState::captureTree, std::vector<FolderNode>{});
    context_.publish(state_, &SessionFoldersState::outputTree, std::vector<FolderNode>{});
}

void SessionFoldersController::setFolderRefreshCadence(FolderRefreshCadence cadence) {
    // Choosing the cadence already in use must not restart the timer, which would put off the next
    // refresh.
    if (cadence == hooks_.folderRefreshCadence()) {
        return;
    }
    // Stored before the restart, because restartFolderRefreshTimer reads the cadence back through
    // the hook.
    hooks_.storeFolderRefreshCadence(cadence);
    restartFolderRefreshTimer();
    context_.showStatus("Folder refresh: " + std::string(folderRefreshCadenceLabel(cadence)));
}

void SessionFoldersController::restartFolderRefreshTimer() {
    // The old timer goes first, so at most one runs, and none is left over when the conditions
    // below aren't met.
    stopFolderRefreshTimer();
    const auto cadence = hooks_.folderRefreshCadence();
    if (!hooks_.isPollingLifecycleActive() || !hooks_.isPrimary() || !hooks_.hasAssignedSession() ||
        cadence == FolderRefreshCadence::manual) {
        return;
    }
    // The second schedule argument is a quarter of the interval, capped at 5. An interval of 20
    // gives 5; an interval of 60 gives 15, cut to 5.
    const double interval = cadence == FolderRefreshCadence::sixtySeconds ? 60.0 : 20.0;
    folderRefreshTimer_ = runLoop_.schedule(interval, std::min(0.25 * interval, 5.0), true,
                                            [this] { refreshSessionFolders(true); });
}

void SessionFoldersController::stopFolderRefreshTimer() {
    folderRefreshTimer_.cancel();
    folderRefreshTimer_ = {};
}

// ---- Folder choice and select filter

std::expected<bool, std::string> SessionFoldersController::storeFolderConfig(
    const std::function<void(FolderConfig&)>& edit) {
    // The edit is applied to the config as stored now, not as last shown, so a change made to the
    // file in the meantime isn't overwritten by an edit to another field. The shown config is used
    // only if none can be read.
    const auto stored = storage_.readStoredValue<FolderConfig>(storage_.folderConfigURL());
    auto config = stored.value_or(state_.folderConfig);
    edit(config);
    // An edit that leaves the stored config as it was causes no write. A failed write returns
    // before anything is shown, so state_ never holds an unsaved edit.
    if (!stored || config != *stored) {
        if (auto written = storage_.writeFolderConfig(config); !written) {
            return std::unexpected(std::move(written.error()));
        }
    }
    // True means that the shown config changed, false that it was already the same. Failure is the
    // separate error case.
    return showFolderConfig(std::move(config));
}

// Returns whether the save worked, not whether something changed: saving an identical config gives
// true. On failure the user sees a message built from what and the error.
bool SessionFoldersController::storeFolderChoice(const std::function<void(FolderConfig&)>& edit,
                                                 std::string_view what) {
    const auto stored = storeFolderConfig(edit);
    if (!stored) {
        showFailedSave(context_, std::expected<void, std::string>(std::unexpect, stored.error()),
                       what);
    }
    return stored.has_value();
}

// Equal configs return false and leave the generation alone, so a running scan stays valid. A
// different one is published and makes that scan stale.
bool SessionFoldersController::showFolderConfig(FolderConfig config) {
    if (config == state_.folderConfig) {
        return false;
    }
    context_.publish(state_, &SessionFoldersState::folderConfig, std::move(config));
    folderInputsChanged();
    return true;
}

// Takes over a config that was written to storage elsewhere. Returns false both when none can be
// read and when it matches the shown one.
bool SessionFoldersController::takeStoredFolderConfig() {
    auto stored = storage_.readStoredValue<FolderConfig>(storage_.folderConfigURL());
    return stored && showFolderConfig(std::move(*stored));
}

// The empty edit means the shown config is written only if no stored one can be read. Otherwise
// the stored config is taken over into state_.
void SessionFoldersController::writeFolderConfig() {
    (void)storeFolderConfig([](FolderConfig&) {});
}

void SessionFoldersController::setCaptureFolderPath(std::optional<std::string> path) {
    // Read before the edit below moves the path away. No path means going back to the default
    // folder.
    const bool chosen = path.has_value();
    if (!storeFolderChoice([&](FolderConfig& config) { config.capturePath = std::move(path); },
                           "the capture folder")) {
        return;
    }
    // Needed even after storeFolderConfig, which moves the generation only when the config
    // differs: choosing the same folder again also discards a running scan.
    folderInputsChanged();
    // The old report was made before the folder changed and would no longer describe what is
    // shown.
    context_.publish(state_, &SessionFoldersState::folderCompareReport,
                     std::optional<FolderCompareReport>{});
    context_.showStatus(chosen ? "Capture folder changed" : "Capture folder reset to default");
    refreshSessionFolders(true);
}

// Follows the same order as setCaptureFolderPath: save, make running scans stale, drop the report,
// then refresh. A failed save leaves all of that undone.
void SessionFoldersController::setOutputFolderPath(std::optional<std::string> path) {
    const bool chosen = path.has_value();
    if (!storeFolderChoice([&](FolderConfig& config) { config.outputPath = std::move(path); },
                           "the output folder")) {
        return;
    }
    folderInputsChanged();
    context_.publish(state_, &SessionFoldersState::folderCompareReport,
                     std::optional<FolderCompareReport>{});
    context_.showStatus(chosen ? "Output folder changed" : "Output folder reset to default");
    refreshSessionFolders(true);
}

void SessionFoldersController::applySelectFilter(SelectFilter filter) {
    // Normalized first, so the emptiness test and the comparison with the stored config both see
    // the form that is saved.
    filter.normalize();
    // Only ratings and colour tags decide between "applied" and "cleared"; a filter with just a
    // different scope reads as cleared. Evaluated here because the filter is moved below.
    const bool filters = !filter.ratings.empty() || !filter.colorTags.empty();
    if (!storeFolderChoice([&](FolderConfig& config) { config.selectFilter = std::move(filter); },
                           "the filter")) {
        return;
    }
    folderInputsChanged();
    context_.showStatus(filters ? "Filter applied" : "Filter cleared");
    refreshSessionFolders(true);
}

// True only if the shown config changed; a filter that was already clear and a failed save both
// give false.
bool SessionFoldersController::updateFolderConfigForAssignedSession() {
    return storeFolderConfig([](FolderConfig& config) { config.clearSelectFilter(); })
        .value_or(false);
}

void SessionFoldersController::replaceFolderConfig(FolderConfig config) {
    (void)storeFolderConfig([&](FolderConfig& stored) { stored = std::move(config); });
}

// Unlike applySelectFilter, this neither normalizes the filter nor shows a status or starts a
// refresh. A changed filter still makes a running scan stale.
void SessionFoldersController::replaceSelectFilter(SelectFilter filter) {
    (void)storeFolderConfig([&](FolderConfig& config) { config.selectFilter = std::move(filter); });
}

// The filter's scope picks the session's or the capture folder's count. Before an inventory exists
// the count is empty.
FolderCount SessionFoldersController::selectFilterMetadataCount() const {
    const auto& inventory = state_.sessionSummary.selectInventory;
    if (!inventory) {
        return FolderCount::empty();
    }
    return state_.folderConfig.selectFilter.scope == SelectFilterScope::session
               ? inventory->sessionMetadata
               : inventory->captureMetadata;
}

// The root node's matched count wins when it is at least 1, else its plain select count is used.
// Matched 5 of 12 gives 5; matched 0 of 12 gives 12. No value means that there is no inventory or
// no tree yet.
std::optional<int> SessionFoldersController::captureSelectsTotal() const {
    if (!state_.sessionSummary.selectInventory || state_.captureTree.empty()) {
        return std::nullopt;
    }
    const auto& root = state_.captureTree.front();
    return root.matchedSelectCount >= 1 ? root.matchedSelectCount : root.selectCount;
}

// ---- Compare

void SessionFoldersController::bumpCompareRevision() {
    // One number that moves with compare changes lets an observer notice them without comparing
    // roots and reports.
    context_.publish(state_, &SessionFoldersState::folderCompareSyncRevision,
                     state_.folderCompareSyncRevision + 1);
}

// Undoes the counting done at the start of one compare. With two running, the first to finish
// leaves a count of 1, so the comparing flag stays up until the second is done. The counts never
// drop below zero.
void SessionFoldersController::finishCompare(bool fromDevice) {
    runningCompareCount_ = std::max(0, runningCompareCount_ - 1);
    if (fromDevice) {
        helperCompareCount_ = std::max(0, helperCompareCount_ - 1);
    }
    context_.publish(state_, &SessionFoldersState::isComparingFolders, runningCompareCount_ > 0);
}

// Checks the roots, leases a device's folders, publishes the new roots, compares in the background
// and shows the report only if it is still wanted. The caller gets either a report or nullopt, the
// latter for blank, refused and outdated compares.
void SessionFoldersController::compareFolders(std::optional<std::string> captureRoot,
                                              std::optional<std::string> outputRoot,
                                              bool reopensPopover,
                                              std::optional<OrvoHelperClientDevice> clientDevice,
                                              CompareDone done) {
    auto finish = [done](std::optional<FolderCompareReport> report) {
        if (done) {
            done(std::move(report));
        }
    };
    const auto capture = trimmed(captureRoot);
    const auto output = trimmed(outputRoot);
    if (!capture || !output) {
        // A device's blank roots must not wipe what the strip shows.
        if (!clientDevice) {
            context_.publish(state_, &SessionFoldersState::folderCompareReport,
                             std::optional(blankFolderCompareReport(
                                 state_.sessionSummary.sessionName, captureRoot, outputRoot)));
            context_.showStatus("Choose Capture and Output folders before comparing");
            bumpCompareRevision();
        }
        finish(std::nullopt);
        return;
    }
    std::optional<HelperFolderAccessLease> lease;
    // A device may compare only inside its granted folders. Without a provider there is no lease,
    // and the request is refused before the shown roots, report or running counts are touched.
    if (clientDevice) {
        if (hooks_.helperFolderAccess) {
            lease = hooks_.helperFolderAccess->lease(*clientDevice);
        }
        if (!lease || !isInsideLease(capture, *lease) || !isInsideLease(output, *lease)) {
            bumpCompareRevision();
            finish(std::nullopt);
            return;
        }
    }

    // The trimmed roots are published before the job starts, because its completion checks them to
    // see whether the user has since picked others.
    context_.publish(state_, &SessionFoldersState::compareCaptureRootPath, capture);
    context_.publish(state_, &SessionFoldersState::compareOutputRootPath, output);
    // Each increment is matched by finishCompare in the completion, which must be told whether the
    // compare came from a device.
    ++runningCompareCount_;
    if (clientDevice) {
        ++helperCompareCount_;
    }
    context_.publish(state_, &SessionFoldersState::isComparingFolders, true);
    bumpCompareRevision();
    context_.showStatus("Comparing folders...");

    const auto& summary = state_.sessionSummary;
    std::optional<std::string> selectsPath = summary.selectsPath;
    std::optional<std::string> metadataRoot;
    // The first path present, in the order selects, capture, output, supplies the metadata root
    // through its parent. With no selects path and /Job/Capture as capture path, the root is /Job.
    for (const auto* candidate :
         {&summary.selectsPath, &summary.capturePath, &summary.outputPath}) {
        if (*candidate) {
            metadataRoot = folders::parentPath(**candidate);
            break;
        }
    }
    // These two paths come from the session, not from the device's request, so the test above
    // didn't cover them. Outside the grant they are left out, and the compare goes on without
    // them.
    if (lease) {
        if (!isInsideLease(selectsPath, *lease)) {
            selectsPath.reset();
        }
        if (!isInsideLease(metadataRoot, *lease)) {
            metadataRoot.reset();
        }
    }
    // Kept to tell at the end whether the session's document folder changed while the compare ran.
    const auto sessionAtStart =
        FolderScanner::standardizedDocumentFolderPath(hooks_.currentSessionDescriptor());

    // Holds all the session and filter data of one compare by value. The summary above is a
    // reference into state_, which may change while the background job reads.
    struct Run {
        std::string sessionName;
        std::optional<std::string> capturePath;
        std::optional<std::string> selectsPath;
        std::optional<std::string> metadataRoot;
        SelectFilter filter;
        std::string capture;
        std::string output;
        std::optional<HelperFolderAccessLease> lease;
    };
    Run run{summary.sessionName,
            summary.capturePath,
            selectsPath,
            metadataRoot,
            state_.folderConfig.selectFilter,
            *capture,
            *output,
            lease};
    context_.runInBackground(
        [&scanner = scanner_, &sessions = sessions_, run] {
            std::vector<std::string> selectPaths;
            // A device compare whose metadata root was dropped doesn't look for selects at all, so
            // its set of stems stays empty.
            if (!run.lease || run.metadataRoot) {
                selectPaths = selectMatchesFromSession(run.selectsPath, run.metadataRoot,
                                                       run.capturePath, run.filter, sessions)
                                  .filteredPaths;
            }
            // Selects are matched by lowercased name stem, and the set merges duplicates:
            // IMG_1.CR3 and img_1.jpg both count as img_1. For a device, each file is checked
            // against the grant again, since the search may return paths outside it.
            std::set<std::string> stems;
            for (const auto& path : selectPaths) {
                if (!run.lease || pathIsWithinApprovedRoots(path, run.lease->roots)) {
                    stems.insert(folders::lowercasedName(
                        folders::nameStem(folders::lastPathComponent(path))));
                }
            }
            const auto metadata =
                sessions.sessionCatalogue().imageMetadataByFilename(run.metadataRoot);
            // A device's compare uses a scanner limited to the leased roots, a local one a copy of
            // the controller's own.
            const auto chosen = run.lease ? FolderScanner(run.lease->roots) : scanner;
            return chosen.compareFolders(run.sessionName, run.capture, run.output, stems,
                                         run.filter.filterDescription(), metadata);
        },
        [this, run, device = clientDevice, sessionAtStart, reopensPopover,
         finish](FolderCompareReport report) {
            // The report is dropped if the session folder or either root has changed since the
            // start; it would otherwise appear beside folders it doesn't describe.
            bool wanted = FolderScanner::standardizedDocumentFolderPath(
                              hooks_.currentSessionDescriptor()) == sessionAtStart &&
                          state_.compareCaptureRootPath == run.capture &&
                          state_.compareOutputRootPath == run.output;
            // The grant may have changed or the approval been withdrawn during the compare, so
            // both are checked again before the device gets a report.
            if (wanted && run.lease) {
                auto* access = hooks_.helperFolderAccess;
                wanted = access && access->rereadRevision() == run.lease->revision &&
                         access->isApprovedHelperDevice(*device);
            }
            // Runs before the wanted test, so a dropped compare is counted down too and the check
            // for zero below no longer includes this one.
            finishCompare(device.has_value());
            bumpCompareRevision();
            if (!wanted) {
                // The status line would otherwise say "Comparing folders..." for good.
                if (runningCompareCount_ == 0) {
                    context_.showStatus("Folder compare cancelled");
                }
                finish(std::nullopt);
                return;
            }
            // Publishes a copy, because the report itself is still needed for the status text and
            // is then moved to the caller.
            context_.publish(state_, &SessionFoldersState::folderCompareReport,
                             std::optional(report));
            if (reopensPopover) {
                context_.publish(state_, &SessionFoldersState::isFolderComparePopoverOpen, true);
            }
            context_.showStatus("Folder compare: " +
                                std::string(folderCompareVerdictName(report.visualState())));
            finish(std::move(report));
        });
}

bool SessionFoldersController::clearFolderCompare() {
    // Refuses while a compare runs, whether local or from a device, since clearing would change
    // the roots that its completion checks.
    if (state_.isComparingFolders || hasHelperFolderCompareTask()) {
        return false;
    }
    context_.publish(
        state_, &SessionFoldersState::compareCaptureRootPath,
        FolderScanner::standardizedDocumentFolderPath(hooks_.currentSessionDescriptor()));
    context_.publish(state_, &SessionFoldersState::compareOutputRootPath,
                     std::optional<std::string>{});
    // A new random ID for each clear makes the value differ even when the roots are already at
    // their defaults.
    context_.publish(state_, &SessionFoldersState::folderCompareSelectionResetID,
                     std::optional(Uuid::random().string()));
    context_.publish(state_, &SessionFoldersState::folderCompareReport,
                     std::optional<FolderCompareReport>{});
    bumpCompareRevision();
    return true;
}

std::vector<FolderNode> SessionFoldersController::compareFolderNodes(
    const std::string& path) const {
    std::error_code error;
    // The error_code form of exists reports failure as false instead of throwing, so a path that
    // can't be checked gives an empty list like a missing one.
    if (path.empty() || !std::filesystem::exists(path, error)) {
        return {};
    }
    // The list has a single entry, the root node, with the subfolders inside it.
    return {
        scanner_.scanFolderTree(path, 0, FolderTreeRequest{.maxDepth = 8, .countsAllFiles = true})};
}

void SessionFoldersController::loadCompareFolderNodes(
    CompareSide side, std::string path, std::function<void(std::vector<FolderNode>)> done) {
    context_.runInBackground(
        [this, path] { return compareFolderNodes(path); },
        [this, side, path, done = std::move(done)](std::vector<FolderNode> nodes) {
            const auto& root = side == CompareSide::capture ? state_.compareCaptureRootPath
                                                            : state_.compareOutputRootPath;
            // If the side's root changed while the scan ran, the nodes are dropped and done isn't
            // called, so callers must not count on an answer. Both paths are trimmed first, as
            // blanks around them don't make another folder.
            if (trimmed(root) != trimmed(path)) {
                return;
            }
            done(std::move(nodes));
        });
}

void SessionFoldersController::setOpenCaptureOneSessions(
    const std::vector<CaptureOneSessionDescriptor>& sessions) {
    auto roots = FolderScanner::sessionFolderRootPaths(sessions);
    // The revision moves only when the roots differ, so handing in the same sessions again causes
    // no update.
    if (roots != sessionFolderRoots_) {
        sessionFolderRoots_ = std::move(roots);
        bumpCompareRevision();
    }
}

// Drops the report, which belonged to the earlier pair of roots. A compare still running on
// another root is dropped as well when it ends, because its roots no longer match.
void SessionFoldersController::chooseCompareRoot(CompareSide side, std::string path) {
    context_.publish(state_,
                     side == CompareSide::capture ? &SessionFoldersState::compareCaptureRootPath
                                                  : &SessionFoldersState::compareOutputRootPath,
                     std::optional(std::move(path)));
    context_.publish(state_, &SessionFoldersState::folderCompareReport,
                     std::optional<FolderCompareReport>{});
    bumpCompareRevision();
}

void SessionFoldersController::dropCompareRoot(CompareSide side, std::string url) {
    // A web link whose path names a local folder must not reach the disk.
    if (!droppedFileURL(url)) {
        return;
    }
    // The folder lookup runs in the background. If the drop yields no folder, the side keeps its
    // current root.
    context_.runInBackground([url = std::move(url)] { return droppedFolderPath(url); },
                             [this, side](std::optional<std::string> folder) {
                                 if (folder) {
                                     chooseCompareRoot(side, std::move(*folder));
                                 }
                             });
}

// Starts a refresh and calls ready once after 0.08 seconds, whether or not the scan has finished,
// so ready can't rely on new trees. The returned handle belongs to the caller.
platform::TimerHandle SessionFoldersController::prepareCompareFolders(std::function<void()> ready) {
    refreshSessionFolders(true);
    return runLoop_.schedule(0.08, 0, false, std::move(ready));
}

std::optional<std::string> SessionFoldersController::sessionDocumentFolderPath() const {
    return FolderScanner::standardizedDocumentFolderPath(hooks_.currentSessionDescriptor());
}

// Sets the root alone: unlike chooseCompareRoot it keeps the report and the revision, and it
// announces a change even for an equal path.
void SessionFoldersController::setCompareCaptureRootPath(std::optional<std::string> path) {
    state_.compareCaptureRootPath = std::move(path);
    context_.announceChange();
}

void SessionFoldersController::setCompareOutputRootPath(std::optional<std::string> path) {
    state_.compareOutputRootPath = std::move(path);
    context_.announceChange();
}

void SessionFoldersController::setFolderComparePopoverOpen(bool open) {
    state_.isFolderComparePopoverOpen = open;
    context_.announceChange();
}

void SessionFoldersController::setChoosingCompareFolder(bool choosing) {
    state_.isChoosingCompareFolder = choosing;
    context_.announceChange();
}

// ---- Show in Capture One

void SessionFoldersController::showFolderInCaptureOne(std::string path, bool fromDevice,
                                                      ShowDone done) {
    showInCaptureOne(ShowKind::folder, std::move(path), fromDevice, std::move(done));
}

void SessionFoldersController::showFileInCaptureOne(std::string path, bool fromDevice,
                                                    ShowDone done) {
    showInCaptureOne(ShowKind::file, std::move(path), fromDevice, std::move(done));
}

void SessionFoldersController::showInCaptureOne(ShowKind kind, std::string path, bool fromDevice,
                                                ShowDone done) {
    // The check and the browse both run Capture One scripts: off the main thread.
    context_.runInBackground(
        [this, kind, path]() -> std::optional<std::optional<std::string>> {
            // The outer nullopt means that the path isn't in the active session. An inner nullopt
            // means that the browse gave no text of its own, and the default "Opened" status is
            // used.
            if (!isPathInActiveCaptureOneSession(path)) {
                return std::nullopt;
            }
            return kind == ShowKind::folder ? documents_.showFolderInCaptureOne(path)
                                            : documents_.showFileInCaptureOne(path);
        },
        [this, kind, fromDevice, done](std::optional<std::optional<std::string>> outcome) {
            if (!outcome) {
                // A device's request gets only the status line and its callback; the modal alert
                // is kept for requests made on this machine.
                if (fromDevice) {
                    context_.showStatus(sessionNotActiveText);
                } else {
                    presentSessionNotActiveAlert();
                }
                if (done) {
                    done(sessionNotActiveText);
                }
                return;
            }
            const auto status =
                outcome->value_or(kind == ShowKind::folder ? "Opened folder in Capture One"
                                                           : "Opened file in Capture One");
            context_.showStatus(status);
            if (done) {
                done(status);
            }
        });
}

// Asks Capture One for its front document, so it belongs off the main thread. With no document, or
// one without a folder, no path counts as inside.
bool SessionFoldersController::isPathInActiveCaptureOneSession(std::string_view path) const {
    const auto front = documents_.documentFolders(std::nullopt);
    if (!front) {
        return false;
    }
    const auto sessionFolder = trimmed(front->documentFolderPath);
    if (!sessionFolder) {
        return false;
    }
    // Both paths are resolved the same way first, so that two spellings of one folder don't make a
    // path inside it look outside.
    return folders::isWithinFolder(folders::resolvedPath(path),
                                   folders::resolvedPath(*sessionFolder));
}

void SessionFoldersController::presentSessionNotActiveAlert() {
    // Set before the modal, so the status line is already right while the alert is open.
    context_.showStatus(sessionNotActiveText);
    prompter_.runModal(platform::Alert{.style = platform::Alert::Style::warning,
                                       .message = "Session Not Active",
                                       .informativeText = sessionNotActiveText,
                                       .buttons = {"OK"}});
}

}  // namespace lumora
