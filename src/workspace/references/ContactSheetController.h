#pragma once

#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "captureone/capture/MoodboardLiveImageImport.h"
#include "model/CaptureOneAlbumDescriptor.h"
#include "model/CaptureOneSessionDescriptor.h"
#include "model/MoodboardAsset.h"
#include "model/MoodboardSettings.h"
#include "model/OrvoSettings.h"
#include "platform/AtomicFile.h"
#include "platform/RunLoop.h"
#include "references/MoodboardLibraryStore.h"
#include "workspace/DockViewModelRole.h"

namespace lumora {

class CaptureOneService;
class WorkspaceContext;

struct ContactSheetState {
    std::vector<MoodboardAsset> moodboardImages;
    MoodboardSettings moodboardSettings;
    bool isRenderingMoodboardFromCaptureOne = false;
    std::vector<CaptureOneAlbumDescriptor> captureOneMoodboardAlbums;
    std::optional<CaptureOneAlbumDescriptor> selectedCaptureOneMoodboardAlbum;
    // Identities of the watched albums; none watched means the workspace session is.
    std::set<std::string> selectedCaptureOneMoodboardAlbumIDs;
    bool isRefreshingCaptureOneMoodboardAlbums = false;
    bool isSyncingCaptureOneMoodboardAlbum = false;

    bool operator==(const ContactSheetState&) const = default;
};

struct ContactSheetHooks {
    std::function<const OrvoSettings&()> settings;
    // Changes the settings record and persists it.
    std::function<void(const std::function<void(OrvoSettings&)>&)> changeAndPersistSettings;
    std::function<int()> selectedSetSlot;
    // The workspace whose list holds the selected Set; this strip's own when none does.
    std::function<int()> selectedSetWorkspace;
    std::function<std::optional<CaptureOneSessionDescriptor>(int workspace)> sessionDescriptor;
    std::function<bool()> isPollingLifecycleActive;
    // A session is assigned to this strip's own workspace.
    std::function<bool()> hasCurrentSessionAssignment;
};

struct ContactSheetServices {
    std::filesystem::path storageRoot;
    platform::Clock& clock;
    UuidSource newUuid;
    CaptureOneService& captureOneService;
    platform::ImageProbe& imageProbe;
    // What the boards write with: the file store's, so that their files follow its rule.
    StoredFileWriting writing = {};
};

// The contact sheet: the board of the current scope, the Capture One albums it can follow,
// which of them are watched, the sync that makes the board list their images, and the watch
// timer that repeats it while the contact-sheet panel is shown. Main thread only; Capture One
// is asked on the executor.
class ContactSheetController {
public:
    static constexpr double moodboardAlbumWatchInterval = 20;
    static constexpr double moodboardAlbumWatchTolerance = 5;

    ContactSheetController(const WorkspaceContext& context, ContactSheetServices services,
                           const DockViewModelRole& role, ContactSheetHooks hooks);

    const ContactSheetState& state() const { return state_; }
    MoodboardLibraryStore& moodboardStore() { return moodboardStore_; }

    // The watched identities as the settings record holds them: when the strip starts, and when
    // the other strip changed them. Nothing is written.
    void restoreWatchedAlbumIDs(const std::vector<std::string>& identities);

    void reloadMoodboard();
    void refreshCaptureOneMoodboardAlbums(bool persistSelection, bool syncAfterRefresh,
                                          bool searchAllDocuments,
                                          const std::optional<std::string>& documentID);
    void watchCurrentCaptureOneSession();
    void watchAllCaptureOneMoodboardAlbums();
    void toggleMoodboardAlbumWatch(const CaptureOneAlbumDescriptor& album, bool syncNow);
    void syncCaptureOneMoodboardAlbums(const std::vector<CaptureOneAlbumDescriptor>& albums,
                                       bool automatic);
    std::vector<CaptureOneAlbumDescriptor> selectedCaptureOneMoodboardAlbums() const;

    void restartMoodboardAlbumWatchTimer();
    void stopMoodboardAlbumWatchTimer();
    bool hasMoodboardAlbumWatchTimer() const { return moodboardAlbumWatchTimer_.isActive(); }
    void moodboardAlbumWatchTick();

    // Whole-workspace presets: a Set's board emptied, or refilled from a snapshot folder.
    void removeSetCollection(int setSlot);
    std::expected<void, std::string> restoreSetCollection(const std::filesystem::path& snapshotRoot,
                                                          int targetSetSlot, int sourceSetSlot);

    static std::vector<CaptureOneAlbumDescriptor> moodboardEligibleAlbums(
        const std::vector<CaptureOneAlbumDescriptor>& albums);
    // First the listed albums' identities among the given ones, in list order, then the rest.
    static std::vector<std::string> orderedMoodboardAlbumIDs(
        const std::vector<CaptureOneAlbumDescriptor>& listed, const std::set<std::string>& ids);
    std::optional<CaptureOneAlbumDescriptor> preferredMoodboardAlbum(
        const std::vector<CaptureOneAlbumDescriptor>& albums,
        const std::optional<std::string>& preferredID) const;

    struct AlbumImages {
        std::vector<MoodboardLiveImageImport> imports;
        std::optional<std::string> failure;
    };
    static AlbumImages collectMoodboardAlbumImages(
        const std::vector<CaptureOneAlbumDescriptor>& albums, CaptureOneService& bridge);

private:
    ReferenceFileScope scope() const;
    std::optional<CaptureOneSessionDescriptor> workspaceSession() const;
    void persistMoodboardAlbumSelection();
    void selectFirstWatchedAlbum();

    const WorkspaceContext& context_;
    ContactSheetServices services_;
    // The strip's own role, which a promotion changes.
    const DockViewModelRole& role_;
    ContactSheetHooks hooks_;
    MoodboardLibraryStore moodboardStore_;
    ContactSheetState state_;
    platform::TimerHandle moodboardAlbumWatchTimer_;
};

}  // namespace lumora
