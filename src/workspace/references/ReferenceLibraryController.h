#pragma once

#include <deque>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "mobile/wire/OrvoHelperReferenceLibraryState.h"
#include "model/CaptureOneSessionDescriptor.h"
#include "model/OrvoSettings.h"
#include "model/ReferenceFileAsset.h"
#include "references/ReferenceFileLibraryStore.h"
#include "workspace/DockViewModelRole.h"

namespace lumora {

class CaptureOneService;
class ReferenceDragFolder;
class WorkspaceContext;

namespace platform {
class Prompter;
class SharingService;
class Workspace;
}  // namespace platform

enum class ReferenceLibraryKind { referenceFiles, shotLists, callSheets };

struct ReferenceLibraryState {
    std::vector<ReferenceFileAsset> referenceFiles;
    std::vector<ReferenceFileAsset> shotListFiles;
    std::vector<ReferenceFileAsset> callSheetFiles;
    bool isRenderingReferenceFilesFromCaptureOne = false;
    bool isAirDroppingCaptureOneSelection = false;

    bool operator==(const ReferenceLibraryState&) const = default;
};

// What the library actions read of the strip and tell it.
struct ReferenceLibraryHooks {
    std::function<const OrvoSettings&()> settings;
    // Stores the scope in the settings record and persists it.
    std::function<void(ReferenceFileScope)> storeReferenceFileScope;
    std::function<int()> selectedSetSlot;
    // The workspace whose list holds the selected Set; this strip's own when none does.
    std::function<int()> selectedSetWorkspace;
    std::function<std::optional<CaptureOneSessionDescriptor>(int workspace)> sessionDescriptor;
    std::function<std::optional<CaptureOneSessionAssignment>()> currentSessionAssignment;
    std::function<std::string()> sessionUnavailableMessage;
    // The scope changed: the contact sheet follows it.
    std::function<void()> referenceFileScopeChanged = [] {};
    // The call-sheet list was read again, added to, or removed from or cleared; the call-sheet
    // contacts follow.
    std::function<void()> callSheetListReloaded = [] {};
    std::function<void()> callSheetsAdded = [] {};
    std::function<void()> callSheetsRemoved = [] {};
};

struct ReferenceLibraryServices {
    std::filesystem::path storageRoot;
    platform::Clock& clock;
    UuidSource newUuid;
    CaptureOneService& captureOneService;
    platform::Workspace& workspace;
    platform::SharingService& sharingService;
    platform::Prompter& prompter;
    ReferenceDragFolder& dragFolder;
    // What the libraries write with: the file store's, so that their files follow its rule.
    StoredFileWriting writing = {};
};

// The strip's three file libraries (reference files, shot lists, call sheets) in the scope the
// settings choose: the published lists, drops, opening, removal, clearing, drag copies, the
// state the mobile helper compares, and the exports of Capture One's selection into the
// reference library or to AirDrop. Main thread only; Capture One is asked on the executor.
class ReferenceLibraryController {
public:
    ReferenceLibraryController(const WorkspaceContext& context, ReferenceLibraryServices services,
                               const DockViewModelRole& role, ReferenceLibraryHooks hooks);

    const ReferenceLibraryState& state() const { return state_; }
    ReferenceFileLibraryStore& store(ReferenceLibraryKind kind);
    ReferenceFileLibraryStore& referenceFileStore() { return referenceFileStore_; }

    // Scope.
    void setReferenceFileScope(ReferenceFileScope scope);
    // Every reload of a list goes through here; one of the call-sheet list drops the contacts
    // parsed from the list shown before.
    void reloadReferenceLibraryList(ReferenceLibraryKind kind);
    void reloadCallSheetLibraryList() {
        reloadReferenceLibraryList(ReferenceLibraryKind::callSheets);
    }
    void reloadLibraryLists();
    // The stored files of the shown call-sheet list, in list order, read afresh from its index.
    std::vector<std::filesystem::path> callSheetFileURLs() const;

    // Drops: the dropped items' URL texts. Accepted (true) when one is a local file URL; the
    // import follows on a later turn, drops in the order they came.
    bool dropFiles(ReferenceLibraryKind kind, const std::vector<std::string>& items);
    // Local files handed over as a drop of them would be (a file chooser's answer): imported
    // on a later turn, after the drops before them.
    void addFiles(ReferenceLibraryKind kind, std::vector<std::filesystem::path> urls);
    // Imports into the current scope; reference files go under the reference session's name.
    void importFiles(ReferenceLibraryKind kind, const std::vector<std::filesystem::path>& urls,
                     const std::optional<std::string>& sessionName = std::nullopt);

    void openReferenceFile(const ReferenceFileAsset& asset);
    // `missingText` is the status when the stored file is gone ("Shot list file missing").
    void openLibraryFile(const ReferenceFileAsset& asset, ReferenceLibraryKind kind,
                         const std::string& missingText);
    void removeLibraryFile(ReferenceLibraryKind kind, const Uuid& id);
    // Reference files and call sheets; the shot lists have no clear.
    void clearLibraryFiles(ReferenceLibraryKind kind);

    // The file to drag out for an entry: a copy under its handed-in name, else the stored one.
    std::filesystem::path referenceDragFile(const ReferenceFileAsset& asset);
    OrvoHelperReferenceLibraryState makeHelperReferenceLibraryState(int setSlot) const;

    // The session name reference files are filed under; asks Capture One for its current
    // document in the background when the workspace gives none, and hands it over on the run
    // loop.
    void requestReferenceSessionName(std::function<void(std::string)> done);

    // Capture One's selection.
    void airDropCaptureOneSelection();
    void addCaptureOneSelectionToReferences();
    void prepareSessionExportRecipes();
    std::string exportTimestamp() const;
    void presentCaptureOneExportFailure(const std::string& title, const std::string& message);

    // Whole-workspace presets: a Set slot's lists emptied, or refilled from a preset's
    // snapshot folder. The "general" lists are never touched here.
    void removeSetCollections(int setSlot);
    // The first failure of the three libraries, if any; each library is restored all or not.
    std::expected<void, std::string> restoreSetCollections(
        const std::filesystem::path& snapshotRoot, int targetSetSlot, int sourceSetSlot);

private:
    struct PendingDrop {
        ReferenceLibraryKind kind;
        std::vector<std::filesystem::path> urls;
        std::optional<std::string> sessionName;
        bool ready = false;
    };

    ReferenceFileScope scope() const;
    std::vector<ReferenceFileAsset> ReferenceLibraryState::*field(ReferenceLibraryKind kind) const;
    void publishList(ReferenceLibraryKind kind, std::vector<ReferenceFileAsset> list);
    // The index could not be written: said with why, naming the library.
    void showSaveFailure(ReferenceLibraryKind kind, const std::string& error);
    void importPendingDrops();
    // Opens or reveals the stored file; false when it is missing.
    bool openStoredFile(const std::filesystem::path& file);
    // The document of an export: none for Capture One's current one. Stops the action (no
    // value) when Vura Zezarud has no session for the selected Set's workspace.
    std::optional<std::optional<std::string>> exportDocumentID();
    // Marks the export running and says so; none (nothing started) while it runs already or
    // when it has no document to export from.
    std::optional<std::optional<std::string>> startExport(bool ReferenceLibraryState::*busy,
                                                          const std::string& status);
    std::string freeExportSubfolderName(const std::filesystem::path& destination) const;

    const WorkspaceContext& context_;
    ReferenceLibraryServices services_;
    // The strip's own role, which a promotion changes.
    const DockViewModelRole& role_;
    ReferenceLibraryHooks hooks_;
    ReferenceFileLibraryStore referenceFileStore_;
    ReferenceFileLibraryStore shotListStore_;
    ReferenceFileLibraryStore callSheetStore_;
    ReferenceLibraryState state_;
    std::deque<PendingDrop> pendingDrops_;
    bool hasPreparedSessionExportRecipes_ = false;
};

}  // namespace lumora
