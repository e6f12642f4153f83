/*
 * Keeps a strip's reference files, shot lists and call sheets, each kind in its own store on disk
 * with a published copy of the current list in state_. A change goes to the store first; then the
 * resulting list is published and a status line shown, or, when the store fails, the list is read
 * back and the failure reported. The scope and the Set slot, asked from the hooks, decide which
 * list is meant. Dropped files wait in a queue until their session name is known. Capture One
 * exports run in the background under a busy flag in state_, and their completions clear the flag
 * before looking at the result.
 */
#include "workspace/references/ReferenceLibraryController.h"

#include <fmt/format.h>
#include <time.h>

#include <algorithm>
#include <set>

#include "captureone/CaptureOneService.h"
#include "captureone/documents/CaptureOneDocuments.h"
#include "captureone/export/CaptureOneExport.h"
#include "model/TrimmedText.h"
#include "platform/Prompter.h"
#include "platform/SharingService.h"
#include "platform/Workspace.h"
#include "references/DroppedFileURL.h"
#include "references/ReferenceDragFolder.h"
#include "references/ReferenceFileOpening.h"
#include "workspace/StorageFailureText.h"
#include "workspace/WorkspaceContext.h"

namespace lumora {

namespace {

// The loops that reload, empty and restore the libraries run over this array, so a kind left out
// of it would be skipped by all three. Its order also decides which error restoreSetCollections
// reports.
constexpr ReferenceLibraryKind allKinds[] = {ReferenceLibraryKind::referenceFiles,
                                             ReferenceLibraryKind::shotLists,
                                             ReferenceLibraryKind::callSheets};

// Has to give the same names as the constructor gives each store, because restoreSetCollections
// opens the snapshot folder with them to find the matching library.
ReferenceFileLibraryNames namesOf(ReferenceLibraryKind kind) {
    switch (kind) {
        case ReferenceLibraryKind::referenceFiles:
            return ReferenceFileLibraryNames::referenceFiles();
        case ReferenceLibraryKind::shotLists:
            return ReferenceFileLibraryNames::shotLists();
        case ReferenceLibraryKind::callSheets:
            return ReferenceFileLibraryNames::callSheets();
    }
    // Reached only by a value that matches no case. The other switches over the kind end in a
    // fallback in the same way.
    return ReferenceFileLibraryNames::referenceFiles();
}

// Always singular: callers add a plain "s" or go through counted, so a new noun must form its
// plural that way.
std::string fileNoun(ReferenceLibraryKind kind) {
    switch (kind) {
        case ReferenceLibraryKind::referenceFiles:
            return "reference file";
        case ReferenceLibraryKind::shotLists:
            return "shot list file";
        case ReferenceLibraryKind::callSheets:
            return "call sheet file";
    }
    return "file";
}

// Only a count of exactly 1 stays singular: 1 gives "1 shot list file", 0 gives "0 shot list
// files".
std::string counted(std::size_t count, const std::string& noun) {
    return fmt::format("{} {}{}", count, noun, count == 1 ? "" : "s");
}

}  // namespace

// The stores are built from services_, not from the parameter, which has been moved from by then.
// Members are initialised in the order of their declaration, so services_ must stay declared ahead
// of the three stores.
ReferenceLibraryController::ReferenceLibraryController(const WorkspaceContext& context,
                                                       ReferenceLibraryServices services,
                                                       const DockViewModelRole& role,
                                                       ReferenceLibraryHooks hooks)
    : context_(context),
      services_(std::move(services)),
      role_(role),
      hooks_(std::move(hooks)),
      referenceFileStore_(services_.storageRoot, ReferenceFileLibraryNames::referenceFiles(),
                          services_.clock, services_.newUuid, services_.writing),
      shotListStore_(services_.storageRoot, ReferenceFileLibraryNames::shotLists(), services_.clock,
                     services_.newUuid, services_.writing),
      callSheetStore_(services_.storageRoot, ReferenceFileLibraryNames::callSheets(),
                      services_.clock, services_.newUuid, services_.writing) {
    // Before any import of this strip: what an import cut short by a kill left goes now.
    for (const auto* store : {&referenceFileStore_, &shotListStore_, &callSheetStore_}) {
        store->removeInterruptedImports();
    }
}

ReferenceFileLibraryStore& ReferenceLibraryController::store(ReferenceLibraryKind kind) {
    switch (kind) {
        case ReferenceLibraryKind::referenceFiles:
            return referenceFileStore_;
        case ReferenceLibraryKind::shotLists:
            return shotListStore_;
        case ReferenceLibraryKind::callSheets:
            return callSheetStore_;
    }
    return referenceFileStore_;
}

// Folds the setting to two values: whatever is not general counts as bySet, so the rest of the
// code has no third case to handle.
ReferenceFileScope ReferenceLibraryController::scope() const {
    return hooks_.settings().referenceFileScope == ReferenceFileScope::general
               ? ReferenceFileScope::general
               : ReferenceFileScope::bySet;
}

// Gives a pointer to the member of the state that holds this kind's list, so that one piece of
// code can read or publish any of the three lists.
std::vector<ReferenceFileAsset> ReferenceLibraryState::*ReferenceLibraryController::field(
    ReferenceLibraryKind kind) const {
    switch (kind) {
        case ReferenceLibraryKind::referenceFiles:
            return &ReferenceLibraryState::referenceFiles;
        case ReferenceLibraryKind::shotLists:
            return &ReferenceLibraryState::shotListFiles;
        case ReferenceLibraryKind::callSheets:
            return &ReferenceLibraryState::callSheetFiles;
    }
    return &ReferenceLibraryState::referenceFiles;
}

// Every change made here to the three lists passes through this method, which keeps the kind and
// its state member paired.
void ReferenceLibraryController::publishList(ReferenceLibraryKind kind,
                                             std::vector<ReferenceFileAsset> list) {
    context_.publish(state_, field(kind), std::move(list));
}

// Only the error text arrives here, so it is wrapped into a failed result again for
// showFailedSave. The subject reads, for instance, "the call sheet files".
void ReferenceLibraryController::showSaveFailure(ReferenceLibraryKind kind,
                                                 const std::string& error) {
    showFailedSave(context_, std::expected<void, std::string>(std::unexpected(error)),
                   "the " + fileNoun(kind) + "s");
}

void ReferenceLibraryController::setReferenceFileScope(ReferenceFileScope scope) {
    if (hooks_.settings().referenceFileScope == scope) {
        return;
    }
    // Stored before the reload, because the reload asks scope(), which reads the settings again.
    // The other way round, the lists of the old scope would be published.
    hooks_.storeReferenceFileScope(scope);
    reloadLibraryLists();
    hooks_.referenceFileScopeChanged();
    context_.showStatus(std::string("References: ") +
                        (scope == ReferenceFileScope::general ? "General" : "By Set"));
}

// Reads the store again for the current scope and Set. The call sheet hook comes after the
// publish, so its receiver finds the new list in state_, and it runs on each reload, whether or
// not the list differs.
void ReferenceLibraryController::reloadReferenceLibraryList(ReferenceLibraryKind kind) {
    publishList(kind, store(kind).assets(scope(), hooks_.selectedSetSlot()));
    if (kind == ReferenceLibraryKind::callSheets) {
        hooks_.callSheetListReloaded();
    }
}

void ReferenceLibraryController::reloadLibraryLists() {
    for (const auto kind : allKinds) {
        reloadReferenceLibraryList(kind);
    }
}

// Asks the store instead of state_, so the answer fits the scope and Set of this moment even if
// the published list has not been reloaded yet.
std::vector<std::filesystem::path> ReferenceLibraryController::callSheetFileURLs() const {
    std::vector<std::filesystem::path> files;
    for (const auto& asset : callSheetStore_.assets(scope(), hooks_.selectedSetSlot())) {
        files.push_back(callSheetStore_.fileURL(asset));
    }
    return files;
}

// One item that yields a path is enough to accept the drop; the others are passed over. True means
// that the paths were handed to addFiles, not that the import succeeded, which the status line
// tells later.
bool ReferenceLibraryController::dropFiles(ReferenceLibraryKind kind,
                                           const std::vector<std::string>& items) {
    std::vector<std::filesystem::path> urls;
    for (const auto& item : items) {
        if (auto url = droppedFileURL(item)) {
            urls.push_back(std::move(*url));
        }
    }
    if (urls.empty()) {
        return false;
    }
    addFiles(kind, std::move(urls));
    return true;
}

// Drops are imported in the order they were made, although their session names may arrive in
// another order. Each one takes its place in the queue at once and is marked ready when its name
// is there.
void ReferenceLibraryController::addFiles(ReferenceLibraryKind kind,
                                          std::vector<std::filesystem::path> urls) {
    if (urls.empty()) {
        return;
    }
    pendingDrops_.push_back({.kind = kind, .urls = std::move(urls)});
    auto* drop = &pendingDrops_.back();
    // A deque keeps its elements in place when new ones are added at the back, and a drop is
    // only removed from the front once it is ready, so the pointer outlives the wait.
    const auto ready = [this, drop](std::optional<std::string> sessionName) {
        drop->sessionName = std::move(sessionName);
        drop->ready = true;
        // This can move the drop out of the queue and destroy its element, so the pointer must not
        // be used after this call.
        importPendingDrops();
    };
    if (kind == ReferenceLibraryKind::referenceFiles) {
        // Only reference files are imported under a session name. The other kinds need none and
        // become ready without Capture One being asked.
        requestReferenceSessionName([ready](std::string name) { ready(std::move(name)); });
    } else {
        context_.post([ready] { ready(std::nullopt); });
    }
}

// Stops at the first drop that is not ready, even if later ones are. With a reference drop still
// waiting and a shot list ready behind it, nothing is imported; once the name arrives, the same
// run imports both.
void ReferenceLibraryController::importPendingDrops() {
    while (!pendingDrops_.empty() && pendingDrops_.front().ready) {
        auto drop = std::move(pendingDrops_.front());
        // Taken off the queue before the import, so that a call coming back here in the meantime
        // could not import the same drop twice.
        pendingDrops_.pop_front();
        importFiles(drop.kind, drop.urls, drop.sessionName);
    }
}

void ReferenceLibraryController::importFiles(ReferenceLibraryKind kind,
                                             const std::vector<std::filesystem::path>& urls,
                                             const std::optional<std::string>& sessionName) {
    // Drops repeated paths and keeps the order of first appearance: a, b, a becomes a, b. Paths
    // are compared as written, without following links, so two routes to one file count as two.
    std::vector<std::filesystem::path> unique;
    std::set<std::filesystem::path> seen;
    for (const auto& url : urls) {
        if (seen.insert(url).second) {
            unique.push_back(url);
        }
    }
    // Read once, so that the import, the read after a failure and the published list all concern
    // the same list.
    const auto scope = this->scope();
    const int slot = hooks_.selectedSetSlot();
    auto& library = store(kind);
    const auto change = library.importFiles(
        unique, scope, slot,
        kind == ReferenceLibraryKind::referenceFiles ? sessionName : std::nullopt);
    if (!change) {
        // After a failure the list is read back from the store, so the view shows what is recorded
        // and not what was hoped for.
        publishList(kind, library.assets(scope, slot));
        showSaveFailure(kind, change.error());
        return;
    }
    publishList(kind, change->assets);
    // Only entries really added count: folders, missing paths and failed copies do not.
    if (change->addedCount == 0) {
        context_.showStatus("No " + fileNoun(kind) + "s imported");
        return;
    }
    context_.showStatus("Added " + counted(change->addedCount, fileNoun(kind)));
    if (kind == ReferenceLibraryKind::callSheets) {
        // Told only when at least one call sheet was added, and after the list has been published.
        hooks_.callSheetsAdded();
    }
}

void ReferenceLibraryController::openReferenceFile(const ReferenceFileAsset& asset) {
    if (!openStoredFile(referenceFileStore_.fileURL(asset))) {
        context_.showStatus("Reference file missing");
        reloadReferenceLibraryList(ReferenceLibraryKind::referenceFiles);
    }
}

// Unlike openReferenceFile, this takes the text for a missing file from the caller and reloads all
// three lists, not just the one concerned.
void ReferenceLibraryController::openLibraryFile(const ReferenceFileAsset& asset,
                                                 ReferenceLibraryKind kind,
                                                 const std::string& missingText) {
    if (!openStoredFile(store(kind).fileURL(asset))) {
        context_.showStatus(missingText);
        reloadLibraryLists();
    }
}

// False means that there is no regular file at the path. With the error code overload, a path that
// cannot be examined also gives false instead of throwing. True says only that the file was handed
// on to be opened or revealed.
bool ReferenceLibraryController::openStoredFile(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        return false;
    }
    switch (referenceFileOpening(file)) {
        case ReferenceFileOpening::defaultApplication:
            services_.workspace.openFile(file);
            break;
        case ReferenceFileOpening::revealInFileManager:
            services_.workspace.revealInFileManager({file});
            break;
    }
    return true;
}

void ReferenceLibraryController::removeLibraryFile(ReferenceLibraryKind kind, const Uuid& id) {
    const auto scope = this->scope();
    const int slot = hooks_.selectedSetSlot();
    auto& library = store(kind);
    const auto removed = library.removeAsset(id, scope, slot);
    if (!removed) {
        publishList(kind, library.assets(scope, slot));
        showSaveFailure(kind, removed.error());
        return;
    }
    // The store has three answers: an error, handled above; a list, which is published; or no
    // list, in which case the current one is read from the store.
    publishList(kind, removed->value_or(library.assets(scope, slot)));
    context_.showStatus("Removed " + fileNoun(kind));
    if (kind == ReferenceLibraryKind::callSheets) {
        hooks_.callSheetsRemoved();
    }
}

void ReferenceLibraryController::clearLibraryFiles(ReferenceLibraryKind kind) {
    // Looks at the published list, not the store: when nothing is shown, nothing is removed and no
    // status appears.
    if ((state_.*field(kind)).empty()) {
        return;
    }
    const auto scope = this->scope();
    const int slot = hooks_.selectedSetSlot();
    auto& library = store(kind);
    if (auto cleared = library.removeAll(scope, slot); !cleared) {
        publishList(kind, library.assets(scope, slot));
        showSaveFailure(kind, cleared.error());
        return;
    }
    // A successful removeAll leaves nothing for this scope and slot, so the empty list is
    // published without another read.
    publishList(kind, {});
    context_.showStatus("Cleared " + fileNoun(kind) + "s");
    if (kind == ReferenceLibraryKind::callSheets) {
        hooks_.callSheetsRemoved();
    }
}

// Prefers the file prepared in the drag folder. When none could be prepared, the stored file
// itself is dragged.
std::filesystem::path ReferenceLibraryController::referenceDragFile(
    const ReferenceFileAsset& asset) {
    const auto file = referenceFileStore_.fileURL(asset);
    return services_.dragFolder.prepareReferenceDragFile(asset, file).value_or(file);
}

// Combines the current scope with the slot the caller names, which need not be the selected one.
OrvoHelperReferenceLibraryState ReferenceLibraryController::makeHelperReferenceLibraryState(
    int setSlot) const {
    const auto scope = this->scope();
    OrvoHelperReferenceLibraryState state{.scope = std::string(toRawValue(scope)),
                                          .setSlot = setSlot};
    for (const auto& asset : referenceFileStore_.assets(scope, setSlot)) {
        state.assetIDs.push_back(asset.id);
    }
    return state;
}

// Tries the names in turn and calls done once with the first usable one: in multi mode the session
// of this strip's workspace, then the document current in Capture One, then the assigned session,
// and last a fixed text. A name that trims to nothing is passed over like a missing one.
void ReferenceLibraryController::requestReferenceSessionName(
    std::function<void(std::string)> done) {
    if (hooks_.settings().sessionWorkflowMode == SessionWorkflowMode::multi) {
        const auto descriptor = hooks_.sessionDescriptor(workspaceNumber(role_));
        if (auto name = descriptor ? trimmedNonEmpty(descriptor->sessionName) : std::nullopt) {
            // The name is copied into the closure because the descriptor is local and may be gone
            // when the closure runs.
            context_.post([done, name = *name] { done(name); });
            return;
        }
    }
    auto& bridge = services_.captureOneService;
    // The background part captures the bridge and not the controller; hooks are asked in the
    // completion. The other background calls here keep the same split, passing copies of whatever
    // paths and identifiers they need.
    context_.runInBackground(
        [&bridge] { return bridge.documents().currentDocumentName(); },
        [this, done](std::optional<std::string> documentName) {
            if (auto name = documentName ? trimmedNonEmpty(*documentName) : std::nullopt) {
                return done(*name);
            }
            const auto assignment = hooks_.currentSessionAssignment();
            if (auto name = assignment ? trimmedNonEmpty(assignment->sessionName) : std::nullopt) {
                return done(*name);
            }
            done("Unassigned Session");
        });
}

// The two optionals mean different things. An empty outer one stops the export; an outer one
// holding an empty inner one lets it go on with no particular document named; otherwise the inner
// one holds the session's identity.
std::optional<std::optional<std::string>> ReferenceLibraryController::exportDocumentID() {
    if (hooks_.settings().sessionWorkflowMode != SessionWorkflowMode::multi) {
        // The inner type is spelled out on purpose: returning std::nullopt here would give an
        // empty outer optional and stop the export.
        return std::optional<std::string>();
    }
    const auto descriptor = hooks_.sessionDescriptor(hooks_.selectedSetWorkspace());
    if (!descriptor) {
        context_.showStatus(hooks_.sessionUnavailableMessage());
        return std::nullopt;
    }
    return std::optional<std::string>(descriptor->sessionID);
}

// Common start of both exports. Whoever gets a document back owns the busy flag and must clear it
// in the completion, on failure too, or that export could not be started again.
std::optional<std::optional<std::string>> ReferenceLibraryController::startExport(
    bool ReferenceLibraryState::*busy, const std::string& status) {
    if (state_.*busy) {
        return std::nullopt;
    }
    // Settled before the flag is raised, so a refusal for want of a session leaves no flag
    // standing.
    auto document = exportDocumentID();
    if (!document) {
        return std::nullopt;
    }
    context_.publish(state_, busy, true);
    context_.showStatus(status);
    return document;
}

void ReferenceLibraryController::airDropCaptureOneSelection() {
    const auto document = startExport(&ReferenceLibraryState::isAirDroppingCaptureOneSelection,
                                      "Preparing selected Capture One images to share...");
    if (!document) {
        return;
    }
    auto& bridge = services_.captureOneService;
    context_.runInBackground(
        [&bridge, destination = services_.storageRoot / "AirDrop", document = *document] {
            return bridge.managedExport().exportSelectionWithManagedRecipe(destination, "", false,
                                                                           document);
        },
        [this](CaptureOneManagedRecipeExportResult result) {
            // Cleared ahead of the checks, so that each of the outcomes below leaves the export
            // ready to be started again.
            context_.publish(state_, &ReferenceLibraryState::isAirDroppingCaptureOneSelection,
                             false);
            if (result.failureReason) {
                presentCaptureOneExportFailure("Couldn’t Prepare Images to Share",
                                               *result.failureReason);
                return;
            }
            if (!services_.sharingService.shareViaAirDrop(result.outputURLs)) {
                // The files are there all the same: say where, and what could not be done.
                const auto folder = result.outputURLs.empty()
                                        ? std::filesystem::path()
                                        : result.outputURLs.front().parent_path();
                context_.showFailure("Exported " + counted(result.outputURLs.size(), "file") +
                                     " to " + folder.string() +
                                     "; no sharing service is available");
                return;
            }
            context_.showStatus("Ready to share " + counted(result.outputURLs.size(), "image") +
                                " from the file manager");
        });
}

void ReferenceLibraryController::addCaptureOneSelectionToReferences() {
    const auto document =
        startExport(&ReferenceLibraryState::isRenderingReferenceFilesFromCaptureOne,
                    "Exporting Capture One selection to References...");
    if (!document) {
        return;
    }
    // The list the export lands in is the one shown when it was asked for, whatever Set is
    // selected by the time Capture One has finished.
    const auto scope = this->scope();
    const int slot = hooks_.selectedSetSlot();
    // The busy flag is already up and stays up across both waits, first for the session name and
    // then for the export, so a second request in between is turned away.
    requestReferenceSessionName([this, document = *document, scope, slot](std::string session) {
        // The library's folder naming, not the Adjust assets' overload of the same name.
        const auto destination =
            referenceFileStore_.filesFolderURL() / sessionFolderName(std::string_view(session));
        const auto subfolder = freeExportSubfolderName(destination);
        auto& bridge = services_.captureOneService;
        context_.runInBackground(
            [&bridge, destination, subfolder, document] {
                return bridge.managedExport().exportSelectionWithManagedRecipe(
                    destination, subfolder, true, document);
            },
            [this, scope, slot](CaptureOneManagedRecipeExportResult result) {
                context_.publish(
                    state_, &ReferenceLibraryState::isRenderingReferenceFilesFromCaptureOne, false);
                if (result.failureReason) {
                    presentCaptureOneExportFailure("Couldn’t Add from Capture One",
                                                   *result.failureReason);
                    return;
                }
                // Uses the scope and slot captured at the start, so the files belong to that list
                // even if another Set is selected by now.
                const auto registered =
                    referenceFileStore_.registerLibraryFiles(result.outputURLs, scope, slot);
                // Whether the list just changed is the one on view. In general scope the slot does
                // not matter. If the export began by Set in slot 2 and slot 3 is now selected, the
                // files are recorded for slot 2 and the published list is left alone.
                const bool shown =
                    scope == this->scope() &&
                    (scope == ReferenceFileScope::general || slot == hooks_.selectedSetSlot());
                if (!registered) {
                    if (shown) {
                        reloadReferenceLibraryList(ReferenceLibraryKind::referenceFiles);
                    }
                    showSaveFailure(ReferenceLibraryKind::referenceFiles, registered.error());
                    return;
                }
                if (shown) {
                    publishList(ReferenceLibraryKind::referenceFiles, registered->assets);
                }
                context_.showStatus("Added " +
                                    counted(result.outputURLs.size(), "Capture One reference"));
            });
    });
}

// Local time in fixed-width fields, so that names sort by time. tm_year counts from 1900 and
// tm_mon from 0: 125, 2 and 7 at 9:05:03 give 20250307-090503.
std::string ReferenceLibraryController::exportTimestamp() const {
    const auto now = std::chrono::system_clock::to_time_t(services_.clock.now());
    std::tm local{};
    localtime_r(&now, &local);
    return fmt::format("{:04}{:02}{:02}-{:02}{:02}{:02}", local.tm_year + 1900, local.tm_mon + 1,
                       local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

std::string ReferenceLibraryController::freeExportSubfolderName(
    const std::filesystem::path& destination) const {
    // The bridge empties the sub-folder it exports into, so a second export within the same
    // second must not take the first one's name. Making the folder claims the name at once.
    const auto base = "Capture One " + exportTimestamp();
    std::error_code error;
    std::filesystem::create_directories(destination, error);
    for (int number = 1;; ++number) {
        const auto name = number == 1 ? base : fmt::format("{}-{}", base, number);
        // create_directory returns true when it made the folder, and false without an error when
        // the folder was there already; only the second case tries the next number, so a taken
        // base leads to base-2, then base-3. An error also ends the loop, which would otherwise go
        // on for ever where no folder can be made.
        if (std::filesystem::create_directory(destination / name, error) || error) {
            return name;
        }
    }
}

// The same message goes to the status line and into the alert, so it can still be read after the
// alert is closed.
void ReferenceLibraryController::presentCaptureOneExportFailure(const std::string& title,
                                                                const std::string& message) {
    context_.showStatus(message);
    services_.prompter.runModal({.style = platform::Alert::Style::warning,
                                 .message = title,
                                 .informativeText = message,
                                 .buttons = {"OK"}});
}

// Runs at most once per controller, and only for the primary role with a session at hand. A call
// that comes too early returns without using up that one run, so it can be repeated.
void ReferenceLibraryController::prepareSessionExportRecipes() {
    if (role_ != DockViewModelRole::primary || hasPreparedSessionExportRecipes_) {
        return;
    }
    if (!hooks_.sessionDescriptor(hooks_.selectedSetWorkspace())) {
        return;
    }
    // Set before the work starts, so a further call while it is running does not start it again.
    hasPreparedSessionExportRecipes_ = true;
    auto& bridge = services_.captureOneService;
    context_.runInBackground(
        [&bridge, airDrop = services_.storageRoot / "AirDrop",
         references = referenceFileStore_.filesFolderURL()] {
            bridge.managedExport().prepareManagedRecipes(airDrop, references);
            // The outcome is not used; the value only gives the completion its argument.
            return true;
        },
        [](bool) {});
}

// Empties the by-Set lists of this slot and leaves the general ones alone. Nothing is published,
// so the lists in state_ change only with the next reload.
void ReferenceLibraryController::removeSetCollections(int setSlot) {
    for (const auto kind : allKinds) {
        // A failure is logged by the store; the preset load goes on with the other Sets.
        (void)store(kind).removeAll(ReferenceFileScope::bySet, setSlot);
    }
}

// Refills one slot from a slot of the snapshot, which may have another number. A kind that fails
// does not hold up the rest, and the caller learns of the first failure only. As above, nothing is
// published.
std::expected<void, std::string> ReferenceLibraryController::restoreSetCollections(
    const std::filesystem::path& snapshotRoot, int targetSetSlot, int sourceSetSlot) {
    // Starts out as success, since a default-constructed expected holds its value.
    std::expected<void, std::string> outcome;
    for (const auto kind : allKinds) {
        const ReferenceFileLibraryStore source(snapshotRoot, namesOf(kind), services_.clock,
                                               services_.newUuid);
        // The second condition keeps the first error: if shot lists and call sheets both fail, the
        // shot lists' error is returned, and the reference files have still been restored.
        if (auto restored = store(kind).restoreFromPreset(ReferenceFileScope::bySet, targetSetSlot,
                                                          source, sourceSetSlot);
            !restored && outcome) {
            outcome = std::unexpected(restored.error());
        }
    }
    return outcome;
}

}  // namespace lumora
